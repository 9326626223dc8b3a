// The document slot of the running program.
#pragma once

#include <string>

#include "doc/document.h"
#include "doc/slot.h"
#include "platform/file_map.h"

namespace tome {

enum class SlotState {
  Filled,   // doc points at the blocks
  Empty,    // the bare runtime, before tome-build has filled it
  Damaged,  // filled, but the blocks break the format; `fault` says how
};

// Points doc at the blocks the running program carries, once they are
// checked against the format.
SlotState LocateDocument(Document& doc, std::string& fault);

// The same for a given slot, whose large form's block is mapped from `file`
// (the program's own file) into `mapping`, which must outlive doc.
SlotState OpenSlot(const DocSlot& slot, const std::string& file, FileMapping& mapping,
                   Document& doc, std::string& fault);

}  // namespace tome
