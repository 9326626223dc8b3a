// The text rows: drawing a document line, the whole page, and moving the
// page by one line or sideways.
#pragma once

#include <span>
#include <vector>

#include "viewer/reader.h"

namespace tome {

// Highest HScroll reachable: the steps stop adding at 185.
constexpr int kMaxHScrollBeforeStep = 185;

// A stretch of a drawn line shown in another attribute: display columns
// [from, to) of the line, on the cells that show its characters (not the
// prefix, page-break bytes, markers or what lies off the screen); or every
// cell of the row.
struct Highlight {
  int from = 0, to = 0;
  Byte attr = 0;
  bool wholeRow = false;
};

// What the reader's state highlights on a line: the marked block.
std::vector<Highlight> LineHighlights(const Viewer& r, LineNo line);
// What a line past LineCount shows: a blank row on the page; the menu's own
// screen, stored after the last line, is drawn.
enum class PastEnd { Blank, Drawn };
// Draws document line `line` across every column of screen row `row`,
// then the highlights over it.
void DrawLine(Viewer& r, LineNo line, int row, std::span<const Highlight> marks,
              PastEnd pastEnd = PastEnd::Blank);
// The same with the line's own highlights.
void DrawLine(Viewer& r, LineNo line, int row);
// Draws the lines of the page on rows 2 to ScreenRows - 1, with the marked
// block and the search's found characters.
void RedrawPage(Viewer& r);
// The search's highlight goes: the page is to be drawn afresh, which has
// always wiped it.
void ForgetFound(Viewer& r);
// The highlight goes once its line has left the page: scrolled back into
// view, the line comes without it.
void KeepFoundInView(Viewer& r);
// Moving the page: the state changes, the command loop's pass draws it.
void ScrollUpLine(Viewer& r);
void ScrollDownLine(Viewer& r);
void ScrollLeftStep(Viewer& r);
void ScrollRightStep(Viewer& r);

}  // namespace tome
