// The page moves of the main loop, the section keys and marking.
#pragma once

#include "viewer/reader.h"

namespace tome {

// Every move of the view ends the same way: TopLine set, the block brought
// up to date, the page redrawn.
void MoveView(Viewer& r, LineNo topLine);
void PageDown(Viewer& r);
void PageUp(Viewer& r);
void FirstPage(Viewer& r);
void LastPage(Viewer& r);
void NextSection(Viewer& r);
void PreviousSection(Viewer& r);
void MarkBlock(Viewer& r);

}  // namespace tome
