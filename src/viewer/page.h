// The text rows: drawing a document line, the whole page, and moving the
// page by one line or sideways.
#pragma once

#include "viewer/reader.h"

namespace tome {

// Highest HScroll reachable: the steps stop adding at 185.
constexpr int kMaxHScrollBeforeStep = 185;

// Draws document line `line` across all 80 columns of screen row `row`.
void DrawLine(Reader& r, Word line, int row);
// Draws the lines of the page on rows 2 to ScreenRows - 1.
void RedrawPage(Reader& r);
// Moves the text rows one row down (down) or up; the new row is blank.
void ScrollText(Reader& r, bool down);
void ScrollUpLine(Reader& r);
void ScrollDownLine(Reader& r);
void ScrollLeftStep(Reader& r);
void ScrollRightStep(Reader& r);

}  // namespace tome
