// The display adapter, the cell buffer that stands in for text video memory,
// the direct-screen writers and the cursor.
#include <algorithm>

#include "console/console.h"

namespace tome {
namespace {

// Applies `f(cell, i)` to `count` consecutive cells from (col, row), as video
// memory would be walked; cells before the buffer are passed over and the
// walk stops at its end.
template <typename F>
void ForEachCell(Console& c, int col, int row, std::size_t count, F f) {
  // Signed, as a column or row below 1 can give a negative index. The walk ignores row ends: past
  // the last column it goes on in the next row.
  const long start = CellIndex(c, col, row);
  const long size = static_cast<long>(c.cells.size());
  // With 80 columns, column -1 of row 1 gives start -2, so i begins at 2 and the first two items
  // are dropped.
  const long first = std::max(0L, -start);
  for (long i = first; i < static_cast<long>(count) && start + i < size; ++i) {
    f(c.cells[static_cast<std::size_t>(start + i)], static_cast<std::size_t>(i));
  }
}

// Drops the old contents and opens the window to the whole clamped screen. The cursor is not
// touched, so the callers set or clamp it afterwards.
void ResetScreen(Console& c, int rows, int cols) {
  c.ScreenRows = std::clamp(rows, kMinScreenRows, kMaxScreenRows);
  c.ScreenCols = std::clamp(cols, kScreenCols, kMaxScreenCols);
  c.cells.assign(static_cast<std::size_t>(c.ScreenCols) * c.ScreenRows, Cell{});
  c.winLeft = 1;
  c.winTop = 1;
  c.winRight = static_cast<Byte>(c.ScreenCols);
  c.winBottom = static_cast<Byte>(c.ScreenRows);
}

}  // namespace

void InitConsole(Console& c, Backend& backend) {
  c.backend = &backend;
  // Needed before CursorOn, which picks the cursor's shape by it.
  c.MonoDisplay = !backend.Colour();
  ResetScreen(c, backend.Rows(), backend.Cols());
  PlaceCursor(c, 1, 1);
  CursorOn(c);
  // The buffer was just reset, so this is the default cell's attribute with bit 7 cleared.
  c.CurrentAttr = CellAt(c, 1, 1).attr & 0x7F;
  for (auto& record : c.PopupStack) record.reset();
  c.PopupDepth = 0;
  c.PopupOverflow = 0;
  c.InsertMode = true;
}

// A pending row count of 0 means no resize is waiting. After true the buffer holds only default
// cells, so the screen's contents must be drawn again.
bool ApplyResize(Console& c) {
  if (c.pendingRows == 0) return false;
  ResetScreen(c, c.pendingRows, c.pendingCols);
  c.cursorCol = static_cast<Byte>(std::clamp<int>(c.cursorCol, 1, c.ScreenCols));
  c.cursorRow = static_cast<Byte>(std::clamp<int>(c.cursorRow, 1, c.ScreenRows));
  c.pendingRows = 0;
  return true;
}

void Present(Console& c) {
  c.backend->Present(c);
}

void PresentBusy(Console& c) {
  c.backend->PresentBusy(c);
}

// From 1-based coordinates to a 0-based index: with 80 columns, column 3 of row 2 is 82. Nothing
// is checked: column 0 of row 1 gives -1, and column 81 of row 1 is the first cell of row 2.
long CellIndex(const Console& c, int col, int row) {
  return (static_cast<long>(row) - 1) * c.ScreenCols + col - 1;
}

Cell CellAt(const Console& c, int col, int row) {
  // A column out of range would read a neighbouring row, so it is refused here; a row past the end
  // fails the size test below.
  if (col < 1 || col > c.ScreenCols || row < 1) return Cell{};
  const auto index = static_cast<std::size_t>(CellIndex(c, col, row));
  return index < c.cells.size() ? c.cells[index] : Cell{};
}

// ---- Adapter ----

bool ColourDisplay(const Console& c) {
  return !c.MonoDisplay;
}

// A terminal has no blinking text to give up, so on every display bit 7
// means a bright background while the reader runs.
void BlinkOff(Console& c) {
  c.blinkOff = true;
}

void BlinkOn(Console& c) {
  c.blinkOff = false;
}

// ---- Direct writing ----

void WriteAt(Console& c, int col, int row, Byte attr, std::string_view text) {
  ForEachCell(c, col, row, text.size(), [&](Cell& cell, std::size_t i) {
    cell = Cell{static_cast<Byte>(text[i]), attr};
  });
}

void WriteCharsOnly(Console& c, int col, int row, std::string_view text) {
  ForEachCell(c, col, row, text.size(),
              [&](Cell& cell, std::size_t i) { cell.ch = static_cast<Byte>(text[i]); });
}

void WriteAttrsOnly(Console& c, int col, int row, Byte attr, Word count) {
  ForEachCell(c, col, row, count, [&](Cell& cell, std::size_t) { cell.attr = attr; });
}

void WriteFgBg(Console& c, int col, int row, Byte fg, Byte bg, std::string_view text) {
  WriteAt(c, col, row, MakeAttr(fg, bg), text.substr(0, c.ScreenCols));
}

int CentredColumn(int left, int right, std::size_t length) {
  const int width = right - left + 1;
  const int n = static_cast<int>(length);
  // An odd cell left over goes to the right: 5 characters in columns 1 to 80 leave 75, so the text
  // starts at 1 + 37 = 38.
  return n >= width ? left : left + (width - n) / 2;
}

void WriteCentred(Console& c, int left, int right, int row, Byte attr, std::string_view text) {
  WriteAt(c, CentredColumn(left, right, text.size()), row, attr, text);
}

void WriteCentredFgBg(Console& c, int left, int right, int row, Byte fg, Byte bg,
                      std::string_view text) {
  // Cut before centring, so that the column is worked out from the length really written.
  WriteCentred(c, left, right, row, MakeAttr(fg, bg), text.substr(0, c.ScreenCols));
}

// ---- Rectangles ----

void ColourRect(Console& c, int left, int top, int right, int bottom, Byte fg, Byte bg) {
  const int width = right - left + 1;
  // A negative width would turn into a large count in the cast to Word.
  if (width <= 0) return;
  for (int row = top; row <= bottom; ++row) {
    WriteAttrsOnly(c, left, row, MakeAttr(fg, bg), static_cast<Word>(width));
  }
}

void FillRect(Console& c, int left, int top, int right, int bottom, Byte fg, Byte bg, Byte ch) {
  ColourRect(c, left, top, right, bottom, fg, bg);
  const std::string line = RepeatAcross(c, right - left + 1, ch);
  for (int row = top; row <= bottom; ++row) WriteCharsOnly(c, left, row, line);
}

void ClearRect(Console& c, int left, int top, int right, int bottom, Byte fg, Byte bg) {
  // Clamped first, since RepeatAcross returns a single character for a count above the screen
  // width: on 80 columns, 1 to 90 becomes 1 to 80 and each row gets 80 blanks.
  right = std::min(right, c.ScreenCols);
  const std::string line = RepeatAcross(c, right - left + 1, ' ');
  for (int row = top; row <= bottom; ++row) WriteAt(c, left, row, MakeAttr(fg, bg), line);
}

// ---- Strings ----

std::string RepeatChar(int count, Byte ch) {
  if (count <= 0) return {};
  if (count > kScreenCols) count = 1;
  return std::string(static_cast<std::size_t>(count), static_cast<char>(ch));
}

std::string RepeatAcross(const Console& c, int count, Byte ch) {
  return FillString(ch, count > c.ScreenCols ? 1 : count);
}

std::string FillString(Byte ch, int count) {
  // Raised to 0 before the cast, which would make a negative count enormous.
  return std::string(static_cast<std::size_t>(std::max(count, 0)), static_cast<char>(ch));
}

// ---- Block copies ----

void CopyFromScreen(const Console& c, std::size_t cell, Cell* memory, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    // Cells past the end read as default ones, so all `count` entries of `memory` are written and
    // it must have room for them.
    memory[i] = cell + i < c.cells.size() ? c.cells[cell + i] : Cell{};
  }
}

void CopyToScreen(Console& c, const Cell* memory, std::size_t cell, std::size_t count) {
  // Also keeps the subtraction below from wrapping round.
  if (cell >= c.cells.size()) return;
  count = std::min(count, c.cells.size() - cell);
  std::copy(memory, memory + count, c.cells.begin() + static_cast<long>(cell));
}

// ---- Cursor ----

void CursorTo(Console& c, int col, int row) {
  // Coordinates are relative to the window: with winLeft 10, column 3 is screen column 12. A
  // position outside the window leaves the cursor where it was.
  if (col < 1 || row < 1 || col > c.winRight - c.winLeft + 1 || row > c.winBottom - c.winTop + 1) {
    return;
  }
  PlaceCursor(c, c.winLeft + col - 1, c.winTop + row - 1);
}

int CursorCol(const Console& c) {
  return c.cursorCol - c.winLeft + 1;
}

int CursorRow(const Console& c) {
  return c.cursorRow - c.winTop + 1;
}

void ReadCursor(const Console& c, Byte& col, Byte& row, Byte& startLine, Byte& endLine) {
  col = c.cursorCol;
  row = c.cursorRow;
  startLine = c.cursorStart & 0x0F;
  endLine = c.cursorEnd & 0x0F;
}

// Takes screen coordinates and checks nothing, so it can put the cursor outside the window;
// CursorCol and CursorRow may then fall below 1 or past the window's size.
void PlaceCursor(Console& c, int col, int row) {
  c.cursorCol = static_cast<Byte>(col);
  c.cursorRow = static_cast<Byte>(row);
}

void SetCursorShape(Console& c, Byte startLine, Byte endLine) {
  c.cursorStart = startLine;
  c.cursorEnd = endLine;
}

Byte CursorStartLine(const Console& c) {
  return c.MonoDisplay ? 12 : 6;
}

void CursorOn(Console& c) {
  SetCursorShape(c, CursorStartLine(c), CursorStartLine(c) + 1);
}

void CursorOff(Console& c) {
  // The old shape is not saved: CursorOn brings back the display's standard one, not one set by
  // SetCursorShape.
  SetCursorShape(c, 0, 0);
}

}  // namespace tome
