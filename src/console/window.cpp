// The console window and the console's own text output at the cursor.
#include <vector>

#include "console/console.h"

namespace tome {
namespace {

constexpr char kBell = 7;
constexpr char kBackspace = 8;
constexpr char kLineFeed = 10;
constexpr char kReturn = 13;

int WindowWidth(const Console& c) {
  return c.winRight - c.winLeft + 1;
}

std::size_t RowStart(const Console& c, int row) {
  return static_cast<std::size_t>(CellIndex(c, c.winLeft, row));
}

void BlankWindowRow(Console& c, int row) {
  WriteAt(c, c.winLeft, row, c.CurrentAttr, std::string(WindowWidth(c), ' '));
}

// Only the window's columns are copied; what stands beside the window in both rows stays.
void CopyWindowRow(Console& c, int from, int to) {
  std::vector<Cell> line(static_cast<std::size_t>(WindowWidth(c)));
  CopyFromScreen(c, RowStart(c, from), line.data(), line.size());
  CopyToScreen(c, line.data(), RowStart(c, to), line.size());
}

// Moves window rows top..bottom by one row (lines +1 down, -1 up); the row
// that comes free is blank in CurrentAttr.
void ScrollWindowRows(Console& c, int top, int bottom, int lines) {
  // Each row must be read before it is overwritten, so the copying starts at the end the rows move
  // towards: moving 5..7 down copies 6 to 7, then 5 to 6, and blanks 5. A single row is just
  // blanked.
  if (top > bottom) return;
  if (lines > 0) {
    for (int row = bottom; row > top; --row) CopyWindowRow(c, row - 1, row);
    BlankWindowRow(c, top);
  } else {
    for (int row = top; row < bottom; ++row) CopyWindowRow(c, row + 1, row);
    BlankWindowRow(c, bottom);
  }
}

// PlaceCursor can leave the cursor outside the window; with it above, InsLine and DelLine would
// move rows that are not the window's.
bool CursorRowInWindow(const Console& c) {
  return c.cursorRow >= c.winTop && c.cursorRow <= c.winBottom;
}

void LineFeed(Console& c) {
  // The column is kept; only kReturn goes back to the left edge. On the last row the text scrolls
  // up instead.
  if (c.cursorRow < c.winBottom) {
    ++c.cursorRow;
    return;
  }
  ScrollWindowRows(c, c.winTop, c.winBottom, -1);
  c.cursorRow = c.winBottom;
}

void PutChar(Console& c, char ch) {
  WriteAt(c, c.cursorCol, c.cursorRow, c.CurrentAttr, std::string_view(&ch, 1));
  // Wraps as soon as the last column is filled, so a character in the bottom right corner scrolls
  // the window at once.
  if (++c.cursorCol <= c.winRight) return;
  c.cursorCol = c.winLeft;
  LineFeed(c);
}

void OutputChar(Console& c, char ch) {
  switch (ch) {
    case kBell:
      if (c.backend != nullptr) c.backend->Bell();
      return;
    case kBackspace:
      // Moves without erasing, and does not go back to the row above.
      if (c.cursorCol > c.winLeft) --c.cursorCol;
      return;
    case kLineFeed:
      LineFeed(c);
      return;
    case kReturn:
      c.cursorCol = c.winLeft;
      return;
    default:
      // Other control codes, a tab included, are stored as characters.
      PutChar(c, ch);
  }
}

}  // namespace

// Bad bounds are ignored as a whole: the old window and cursor stay.
void Window(Console& c, int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > c.ScreenCols || bottom > c.ScreenRows) return;
  if (left > right || top > bottom) return;
  c.winLeft = static_cast<Byte>(left);
  c.winTop = static_cast<Byte>(top);
  c.winRight = static_cast<Byte>(right);
  c.winBottom = static_cast<Byte>(bottom);
  // A new window starts with the cursor in its corner, never outside it.
  PlaceCursor(c, left, top);
}

void ClrScr(Console& c) {
  for (int row = c.winTop; row <= c.winBottom; ++row) BlankWindowRow(c, row);
  PlaceCursor(c, c.winLeft, c.winTop);
}

void InsLine(Console& c) {
  // The window's bottom row is lost and the cursor stays put.
  if (CursorRowInWindow(c)) ScrollWindowRows(c, c.cursorRow, c.winBottom, +1);
}

void DelLine(Console& c) {
  if (CursorRowInWindow(c)) ScrollWindowRows(c, c.cursorRow, c.winBottom, -1);
}

void ConsoleWrite(Console& c, std::string_view text) {
  for (char ch : text) OutputChar(c, ch);
}

}  // namespace tome
