// The document slot: the block inside the reader executable that holds the
// three document blocks. tome-build fills it in a copy of the reader runtime;
// the reader finds it in its own memory at start-up, opening no file.
#pragma once

#include "viewer/document.h"

namespace tome {

// Points doc at the blocks the running program carries. False when the slot
// is empty (the bare runtime, before tome-build has filled it).
bool LocateDocument(Document& doc);

}  // namespace tome
