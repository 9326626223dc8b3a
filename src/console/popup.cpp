// Saving and restoring screen rectangles, frames, panels and the popup stack.
#include <algorithm>
#include <memory>

#include "console/console.h"

namespace tome {
namespace {

struct FrameChars {
  Byte topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

constexpr FrameChars kFrameStyles[] = {
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20},  // 0 blanks
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},  // 1 single line
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},  // 2 double line
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA},  // 3 single across, double down
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},  // 4 double across, single down
};

// Any other style is itself the frame character.
FrameChars FrameFor(Byte style) {
  // Styles 0 to 4 index the table; a style of 42, say, is past its end and draws every corner and
  // side with '*'.
  if (style < std::size(kFrameStyles)) return kFrameStyles[style];
  return {style, style, style, style, style, style};
}

// Both ends are inclusive, so 10 to 20 is 11; a reversed pair gives 0 rather than a negative size.
// SavedCells uses it for heights too.
int RectWidth(int left, int right) {
  return std::max(right - left + 1, 0);
}

std::string OneChar(Byte ch) {
  return std::string(1, static_cast<char>(ch));
}

constexpr Byte kShadowFg = 3, kShadowBg = 0;

// Styles 5 to 9 are table styles 0 to 4 with a shadow added. The shadow takes the column at left -
// 1, so a panel at column 1 gets none.
bool HasShadow(int left, Byte style) {
  return style >= 5 && style <= 9 && left > 1;
}

// Recolours the cells beside and below the panel but keeps their characters, so the text beneath
// shows through. For columns 10 to 20 and rows 5 to 8, the first loop shades column 9 in rows 6 to
// 9, corner included, and the second shades row 9 in columns 10 to 19.
void DrawShadow(Console& c, int left, int top, int right, int bottom) {
  auto shade = [&c](int col, int row) {
    WriteFgBg(c, col, row, kShadowFg, kShadowBg, OneChar(ReadScreenChar(c, col, row)));
  };
  for (int row = top + 1; row <= bottom + 1; ++row) shade(left - 1, row);
  for (int col = left; col <= right - 1; ++col) shade(col, bottom + 1);
}

std::size_t SavedCells(const PopupRecord& r) {
  return static_cast<std::size_t>(RectWidth(r.left, r.right)) *
         static_cast<std::size_t>(RectWidth(r.top, r.bottom));
}

// The record keeps the rectangle as bytes; the buffer is sized from those,
// so that saving and restoring always agree on it.
std::unique_ptr<PopupRecord> SaveUnder(const Console& c, int left, int top, int right, int bottom) {
  auto record = std::make_unique<PopupRecord>();
  PopupRecord& r = *record;
  r.left = static_cast<Byte>(left);
  r.top = static_cast<Byte>(top);
  r.right = static_cast<Byte>(right);
  r.bottom = static_cast<Byte>(bottom);
  r.buffer.resize(SavedCells(r));
  SaveRect(c, r.left, r.top, r.right, r.bottom, r.buffer.data());
  // The cursor's place and shape are kept with the cells, since PopupClose puts back both.
  ReadCursor(c, r.cursorCol, r.cursorRow, r.cursorStart, r.cursorEnd);
  return record;
}

}  // namespace

// Fills the buffer row by row without gaps, so it must hold width times height cells. A rectangle
// with no rows or no width writes nothing.
void SaveRect(const Console& c, int left, int top, int right, int bottom, Cell* buffer) {
  const int width = RectWidth(left, right);
  for (int row = top; row <= bottom; ++row, buffer += width) {
    const long start = CellIndex(c, left, row);
    // The index is negative for cells before the screen's first. With start -3 and width 10, skip
    // is 3: three blanks are stored, then 7 cells are copied from index 0.
    const int skip = static_cast<int>(std::clamp(-start, 0L, static_cast<long>(width)));
    std::fill(buffer, buffer + skip, Cell{});  // before the screen reads as blank
    CopyFromScreen(c, static_cast<std::size_t>(start + skip), buffer + skip,
                   static_cast<std::size_t>(width - skip));
  }
}

// The buffer must come from SaveRect with the same rectangle, as the row stride is worked out from
// it again. Cells before the screen are skipped in the buffer too, which keeps the rest of the row
// in its place.
void RestoreRect(Console& c, int left, int top, int right, int bottom, const Cell* buffer) {
  const int width = RectWidth(left, right);
  for (int row = top; row <= bottom; ++row, buffer += width) {
    const long start = CellIndex(c, left, row);
    const int skip = static_cast<int>(std::clamp(-start, 0L, static_cast<long>(width)));
    CopyToScreen(c, buffer + skip, static_cast<std::size_t>(start + skip),
                 static_cast<std::size_t>(width - skip));
  }
}

void ReadCell(const Console& c, int col, int row, Byte& attr, Byte& ch) {
  Cell cell;
  SaveRect(c, col, row, col, row, &cell);
  attr = cell.attr;
  ch = cell.ch;
}

Byte ReadScreenChar(const Console& c, int col, int row) {
  Byte attr = 0, ch = 0;
  ReadCell(c, col, row, attr, ch);
  return ch;
}

void DrawBox(Console& c, int left, int top, int right, int bottom, Byte fg, Byte bg, Byte style) {
  const FrameChars f = FrameFor(style);
  const Byte attr = MakeAttr(fg, bg);
  // Only the columns between the corners: for left 10 and right 20 that is 9.
  const std::string across = RepeatAcross(c, right - left - 1, f.horizontal);
  WriteAt(c, left, top, attr, OneChar(f.topLeft));
  WriteAt(c, left + 1, top, attr, across);
  WriteAt(c, right, top, attr, OneChar(f.topRight));
  for (int row = top + 1; row <= bottom - 1; ++row) {
    WriteAt(c, left, row, attr, OneChar(f.vertical));
    WriteAt(c, right, row, attr, OneChar(f.vertical));
  }
  WriteAt(c, left, bottom, attr, OneChar(f.bottomLeft));
  WriteAt(c, left + 1, bottom, attr, across);
  WriteAt(c, right, bottom, attr, OneChar(f.bottomRight));
}

void DrawPanel(Console& c, int left, int top, int right, int bottom, Byte fg, Byte bg, Byte style) {
  // Clearing comes first, as it would wipe the frame. The frame is drawn one column in from each
  // side, leaving a blank margin there.
  ClearRect(c, left, top, right, bottom, fg, bg);
  DrawBox(c, left + 1, top, right - 1, bottom, fg, bg, style);
}

void PopupOpen(Console& c, int left, int top, int right, int bottom, Byte fg, Byte bg, Byte style) {
  if (c.PopupDepth >= kPopupStackSize) {
    ++c.PopupOverflow;  // refused, but its close must still pair with it
    return;
  }
  const bool shadow = HasShadow(left, style);
  // The save must precede the drawing, and covers the shadow as well: columns 10 to 20 and rows 5
  // to 8 with style 6 save columns 9 to 20 and rows 5 to 9, 60 cells, and the frame is then drawn
  // in style 1.
  c.PopupStack[static_cast<std::size_t>(c.PopupDepth++)] =
      shadow ? SaveUnder(c, left - 1, top, right, bottom + 1)
             : SaveUnder(c, left, top, right, bottom);
  DrawPanel(c, left, top, right, bottom, fg, bg, shadow ? style - 5 : style);
  if (shadow) DrawShadow(c, left, top, right, bottom);
}

void PopupClose(Console& c) {
  // Refused popups were opened last, so their closes come first: after two refusals, two closes
  // only count down and the third restores the screen.
  if (c.PopupOverflow > 0) {
    --c.PopupOverflow;
    return;
  }
  if (c.PopupDepth == 0) return;
  auto& slot = c.PopupStack[static_cast<std::size_t>(--c.PopupDepth)];
  const PopupRecord& r = *slot;
  RestoreRect(c, r.left, r.top, r.right, r.bottom, r.buffer.data());
  PlaceCursor(c, r.cursorCol, r.cursorRow);
  SetCursorShape(c, r.cursorStart, r.cursorEnd);
  // Released last, because r refers to the record this slot owns.
  slot.reset();
}

}  // namespace tome
