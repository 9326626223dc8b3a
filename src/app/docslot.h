// The document slot of the running program.
#pragma once

#include "doc/document.h"

namespace tome {

// Points doc at the blocks the running program carries. False when the slot
// is empty (the bare runtime, before tome-build has filled it).
bool LocateDocument(Document& doc);

}  // namespace tome
