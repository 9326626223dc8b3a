// Drawing one document line on one screen row, and the whole page.
#include "viewer/page.h"

#include <algorithm>
#include <bitset>

#include "doc/line_walk.h"
#include "viewer/view.h"

namespace tome {

namespace {

constexpr Byte kRightMarker = 0xAF;  // the line goes on to the right
constexpr Byte kLeftMarker = 0xAE;   // the line is shifted to the left

// What the row is being written with.
struct Pen {
  Viewer& r;
  int row = 0;
  int col = 1;                            // next screen column
  Byte attr = 0;                          // attribute in force
  std::bitset<kMaxScreenCols + 1> shown;  // screen columns that show a character of the line
  bool stopped = false;                   // a character fell beyond the last column
};

int Cols(const Pen& pen) {
  return pen.r.console.ScreenCols;
}

void Put(Pen& pen, int col, Byte attr, Byte ch, int count) {
  if (count > 0) WriteAt(pen.r.console, col, pen.row, attr, FillString(ch, count));
}

// Cells of the line itself, as opposed to fill and markers.
void PutShown(Pen& pen, int col, Byte attr, Byte ch, int count) {
  Put(pen, col, attr, ch, count);
  for (int k = 0; k < count; ++k) pen.shown.set(static_cast<std::size_t>(col + k));
}

bool NextShown(LineWalk& w, LineItem& item) {
  while (NextItem(w, item)) {
    if (item.kind != ItemKind::Prefix) return true;
  }
  return false;
}

// Passes the items that start left of HScroll; false when nothing is left to
// show. The item during which the offset is passed is passed over as well:
// its columns beyond the offset are filled with its character (blank but
// for a run), and they show that item as a highlight sees it. Without an
// item passed, the fill is the margin's.
bool SkipColumns(Pen& pen, LineWalk& w, LineItem& item, bool& more) {
  const int hscroll = pen.r.view.HScroll;
  Byte fillChar = ' ', fillAttr = pen.attr;
  bool cut = false;
  for (; more && item.col <= hscroll; more = NextItem(w, item)) {
    cut = true;
    if (item.kind != ItemKind::Run) continue;
    fillChar = item.ch;
    fillAttr = item.attr;
  }
  const int logical = more ? item.col : w.col;
  if (!more && logical <= hscroll) return false;
  pen.col = logical - hscroll + 1;
  const int fill = std::min(pen.col - 1, Cols(pen));
  (cut ? PutShown : Put)(pen, 1, fillAttr, fillChar, fill);
  return true;
}

Byte EmphasisAttr(const Viewer& r, Byte code) {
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

int Visible(const Pen& pen, int width) {
  return std::clamp(Cols(pen) + 1 - pen.col, 0, width);
}

// A character beyond the last column that would show more than a blank.
// Drawing stops at the first character there: blanks after it are passed
// only to look for such text, and emphasis met on the way no longer counts.
bool HiddenText(Pen& pen, const LineItem& item) {
  if (pen.col <= Cols(pen)) return false;
  pen.stopped = true;
  return item.ch != ' ' && item.ch != kFormFeed;
}

// Draws one item; false when a character that shows fell beyond the last column.
bool DrawItem(Pen& pen, const LineItem& item) {
  switch (item.kind) {
    case ItemKind::Run:
      PutShown(pen, pen.col, item.attr, item.ch, Visible(pen, item.width));
      break;
    case ItemKind::Emphasis:
      if (!pen.stopped) pen.attr = EmphasisAttr(pen.r, item.ch);
      break;
    case ItemKind::Tab:
      PutShown(pen, pen.col, pen.attr, ' ', Visible(pen, item.width));
      break;
    case ItemKind::Char:
      if (HiddenText(pen, item)) return false;
      PutShown(pen, pen.col, pen.attr, item.ch == kFormFeed ? ' ' : item.ch, Visible(pen, 1));
      break;
    case ItemKind::PageBreak:
    case ItemKind::Prefix:
      break;
  }
  pen.col += item.width;
  return true;
}

// The right marker stands wherever text of the line lies beyond the screen,
// also when it is the line's last character.
void DrawItems(Pen& pen, LineWalk& w, LineItem& item, bool more) {
  for (; more; more = NextItem(w, item)) {
    if (DrawItem(pen, item)) continue;
    pen.shown.reset(Cols(pen));
    Put(pen, Cols(pen), pen.attr, kRightMarker, 1);
    return;
  }
}

// Clears the rest of the row and marks a shifted line.
void FinishRow(Pen& pen) {
  pen.col = std::min(pen.col, Cols(pen) + 1);
  Put(pen, pen.col, pen.attr, ' ', Cols(pen) + 1 - pen.col);
  if (pen.r.view.HScroll == 0) return;
  pen.shown.reset(1);
  Put(pen, 1, pen.attr, kLeftMarker, 1);
}

void DrawText(Pen& pen, LineNo line) {
  Viewer& r = pen.r;
  LineWalk w = WalkLine(r.doc, line, r.colours.NormalAttr);
  LineItem item;
  bool more = NextShown(w, item);
  if (r.view.HScroll > 0) {
    if (!SkipColumns(pen, w, item, more)) return;
  } else {
    pen.col = (more ? item.col : w.col) + 1;
  }
  if (!w.s.RunLine) WriteAt(r.console, 1, pen.row, pen.attr, r.MarginText);
  DrawItems(pen, w, item, more);
}

// Display column `col` of the line is on screen column ScreenCol(col).
int ScreenCol(const Viewer& r, int col) {
  return col - r.view.HScroll + 1;
}

void Paint(Pen& pen, const Highlight& h) {
  Console& c = pen.r.console;
  if (h.wholeRow) return WriteAttrsOnly(c, 1, pen.row, h.attr, Cols(pen));
  const int from = std::max(ScreenCol(pen.r, h.from), 1);
  const int to = std::min(ScreenCol(pen.r, h.to), Cols(pen) + 1);
  for (int col = from; col < to; ++col) {
    if (pen.shown.test(static_cast<std::size_t>(col))) WriteAttrsOnly(c, col, pen.row, h.attr, 1);
  }
}

}  // namespace

std::vector<Highlight> LineHighlights(const Viewer& r, LineNo line) {
  const ViewState& v = r.view;
  if (v.BlockMarked && v.BlockStart <= line && line <= v.BlockEnd)
    return {Highlight{0, 0, r.colours.MarkAttr, true}};
  return {};
}

void DrawLine(Viewer& r, LineNo line, int row, std::span<const Highlight> marks, PastEnd pastEnd) {
  Pen pen{r, row, 1, r.colours.NormalAttr, {}, false};
  if (line > LineCount(r) && pastEnd == PastEnd::Blank)
    return Put(pen, 1, pen.attr, ' ', Cols(pen));
  DrawText(pen, line);
  FinishRow(pen);
  for (const Highlight& h : marks) Paint(pen, h);
}

void DrawLine(Viewer& r, LineNo line, int row) {
  DrawLine(r, line, row, LineHighlights(r, line));
}

// The found characters over the block; only the page shows them, so that a
// line drawn again on its own (the launcher's cursor leaving it) loses them.
std::vector<Highlight> PageHighlights(const Viewer& r, LineNo line) {
  std::vector<Highlight> marks = LineHighlights(r, line);
  const FoundSpan& f = r.view.Found;
  if (f.line != 0 && f.line == line) marks.push_back({f.from, f.to, r.colours.FoundAttr});
  return marks;
}

void RedrawPage(Viewer& r) {
  const int offset = TopOffset(r.view);
  for (int row = 2; row <= ScreenRows(r) - 1; ++row) {
    const auto line = static_cast<LineNo>(offset + row - 1);
    DrawLine(r, line, row, PageHighlights(r, line));
  }
}

void ForgetFound(Viewer& r) {
  r.view.Found = {};
}

void KeepFoundInView(Viewer& r) {
  const LineNo line = r.view.Found.line;
  if (line < r.view.TopLine || line > PageEndLine(r)) ForgetFound(r);
}

}  // namespace tome
