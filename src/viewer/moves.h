// The page moves of the main loop, the section keys and marking.
#pragma once

#include "viewer/reader.h"

namespace tome {

// Every move of the view ends the same way: TopLine set, the block brought
// up to date, the page redrawn.
void MoveView(Reader& r, int topLine);
void PageDown(Reader& r);
void PageUp(Reader& r);
void FirstPage(Reader& r);
void LastPage(Reader& r);
void NextSection(Reader& r);
void PreviousSection(Reader& r);
void MarkBlock(Reader& r);

}  // namespace tome
