// The document slot of the running program.
#pragma once

#include <string>

#include "doc/document.h"

namespace tome {

enum class SlotState {
  Filled,   // doc points at the blocks
  Empty,    // the bare runtime, before tome-build has filled it
  Damaged,  // filled, but the blocks break the format; `fault` says how
};

// Points doc at the blocks the running program carries, once they are
// checked against the format.
SlotState LocateDocument(Document& doc, std::string& fault);

}  // namespace tome
