// Drawing one document line on one screen row, and the whole page.
#include <algorithm>

#include "viewer/line_items.h"
#include "viewer/page.h"

namespace tome {

namespace {

constexpr Byte kRightMarker = 0xAF;  // the line goes on to the right
constexpr Byte kLeftMarker = 0xAE;   // the line is shifted to the left

// What the row is being written with.
struct Pen {
  int row = 0;
  int col = 1;    // next screen column
  Byte attr = 0;  // attribute in force
  bool marked = false;
};

bool InBlock(const Reader& r, Word line) {
  const ViewState& v = r.view;
  return v.BlockMarked && v.BlockStart <= line && line <= v.BlockEnd;
}

void Put(Reader& r, const Pen& pen, int col, Byte attr, Byte ch, int count) {
  if (count > 0) WriteAt(r.console, col, pen.row, attr, FillString(ch, count));
}

// Passes the markers of the line's start; gives the logical column it starts at.
int PassPrefix(Reader& r, LineCursor& c) {
  if (r.decode.RunLine) {
    ++c.p;
    return 0;
  }
  const auto at = [&](std::size_t i) { return ByteAt(r.doc, c.p + i); };
  if (at(0) == '-' && at(1) == 'C' && at(2) == '-') {
    c.p += 3;
  } else if (at(0) == '[' && at(1) == 'X') {
    c.p += 2;
    while (at(0) != kLineEnd && at(0) != ']') ++c.p;
    if (at(0) == ']') ++c.p;
  }
  return Header(r).LeftMargin;
}

// Passes what lies left of HScroll; false when nothing is left to show.
bool SkipColumns(Reader& r, LineCursor& c, Pen& pen, int logical) {
  const int hscroll = r.view.HScroll;
  while (!AtLineEnd(r, c) && logical <= hscroll) logical += ItemWidth(r, NextItem(r, c));
  if (AtLineEnd(r, c) && logical <= hscroll) return false;
  pen.col = logical - hscroll + 1;
  // Blanks where an item was only partly passed; for a run, its visible part.
  const Byte a = pen.marked ? r.colours.MarkAttr : r.decode.RunAttr;
  Put(r, pen, 1, a, r.decode.RunChar, std::min(pen.col - 1, kScreenCols));
  return true;
}

// Places the pen where the visible text begins; false for a row left blank.
bool StartRow(Reader& r, LineCursor& c, Pen& pen) {
  const int logical = PassPrefix(r, c);
  if (r.view.HScroll > 0) {
    if (!SkipColumns(r, c, pen, logical)) return false;
  } else {
    pen.col = logical + 1;
  }
  if (!r.decode.RunLine) WriteAt(r.console, 1, pen.row, pen.attr, r.MarginText);
  return true;
}

Byte EmphasisAttr(const Reader& r, Byte code) {
  const ColourState& k = r.colours;
  switch (code) {
    case kBoldOn:
      return k.BoldAttr;
    case kItalicOn:
      return k.ItalicAttr;
    case kUnderlineOn:
      return k.UnderlineAttr;
    default:
      return k.NormalAttr;
  }
}

void DrawRun(Reader& r, Pen& pen) {
  if (pen.col > kScreenCols) return;
  const int w = std::min<int>(r.decode.RunCount, kScreenCols + 1 - pen.col);
  Put(r, pen, pen.col, pen.marked ? r.colours.MarkAttr : r.decode.RunAttr, r.decode.RunChar, w);
  pen.col += w;
}

void DrawTab(Reader& r, Pen& pen) {
  Put(r, pen, pen.col, pen.attr, ' ', std::clamp(kScreenCols + 1 - pen.col, 0, 8));
  pen.col += 8;
}

// Draws one item; false when a character fell beyond column 80.
bool DrawItem(Reader& r, Pen& pen, const LineItem& item) {
  switch (item.kind) {
    case ItemKind::Run:
      DrawRun(r, pen);
      return true;
    case ItemKind::Emphasis:
      if (!pen.marked) pen.attr = EmphasisAttr(r, item.value);
      return true;
    case ItemKind::Tab:
      DrawTab(r, pen);
      return true;
    case ItemKind::Char:
      if (pen.col > kScreenCols) return false;
      Put(r, pen, pen.col++, pen.attr, item.value == kFormFeed ? ' ' : item.value, 1);
      return true;
    case ItemKind::PageBreak:
      return pen.col <= kScreenCols;
    case ItemKind::Nothing:
      return true;
  }
  return true;
}

void DrawItems(Reader& r, LineCursor& c, Pen& pen) {
  while (!AtLineEnd(r, c)) {
    if (!DrawItem(r, pen, NextItem(r, c))) break;
  }
  if (pen.col > kScreenCols && !AtLineEnd(r, c))
    Put(r, pen, kScreenCols, pen.attr, kRightMarker, 1);
}

// Clears the rest of the row and marks a shifted line.
void FinishRow(Reader& r, Pen& pen) {
  pen.col = std::min(pen.col, kScreenCols + 1);
  Put(r, pen, pen.col, pen.attr, ' ', kScreenCols + 1 - pen.col);
  if (r.view.HScroll > 0) Put(r, pen, 1, pen.attr, kLeftMarker, 1);
}

}  // namespace

void DrawLine(Reader& r, Word line, int row) {
  Pen pen{row, 1, r.colours.NormalAttr, InBlock(r, line)};
  if (pen.marked) pen.attr = r.colours.MarkAttr;
  r.decode.RunAttr = pen.attr;
  r.decode.RunChar = ' ';
  if (line > r.view.LineCount && !r.DrawPastEnd) return Put(r, pen, 1, pen.attr, ' ', kScreenCols);
  LineCursor c{LineStartAt(Header(r), line), {}};
  r.decode.LiteralLine = Header(r).PhraseCoded != 0 && ByteAt(r.doc, c.p) == kLiteralMark;
  if (r.decode.LiteralLine) ++c.p;
  ClassifyLine(r.doc, r.decode, c.p);
  if (StartRow(r, c, pen)) DrawItems(r, c, pen);
  FinishRow(r, pen);
}

void RedrawPage(Reader& r) {
  const int offset = r.view.TopOffset;
  for (int row = 2; row <= r.view.ScreenRows - 1; ++row) {
    DrawLine(r, static_cast<Word>(offset + row - 1), row);
  }
}

}  // namespace tome
