#include "console/terminal_paint.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "console/terminal_pen.h"

namespace tome {
namespace {

// ---- Cells ----

// Where the cursor is after a character was written at its column.
void Advance(Pencil& pc, const Painter& p) {
  if (++pc.col < p.cols) return;
  if (!p.caps.am) {
    pc.col = p.cols - 1;
  } else if (p.caps.xenl) {
    pc.wrapPending = true;  // still on its row, until a carriage return or a move
    pc.col = -1;
  } else {
    Forget(pc);
  }
}

void PutGlyph(Pencil& pc, const Painter& p, Cell cell) {
  const Glyph& g = p.glyphs[cell.ch];
  SetPen(pc, p, p.looks[cell.attr], g.acs);
  pc.out.append(g.bytes.data(), g.size);
  Advance(pc, p);
}

// A terminal that wraps at once would scroll on writing its last cell:
// write it with wrapping off, or one to the left and push it right with an
// inserted character. Without either it is left as it is.
void PutCorner(Pencil& pc, const Painter& p, int row, int col, Cell cell, Cell left) {
  if (!p.caps.rmam.empty() && !p.caps.smam.empty()) {
    MoveTo(pc, p, row, col);
    pc.out += p.caps.rmam;
    PutGlyph(pc, p, cell);
    pc.out += p.caps.smam;
  } else if (!p.caps.ich1.empty() && col > 0) {
    MoveTo(pc, p, row, col - 1);
    PutGlyph(pc, p, cell);
    MoveTo(pc, p, row, col - 1);
    pc.out += p.caps.ich1;
    PutGlyph(pc, p, left);
  }
  Forget(pc);
}

void PutCell(Pencil& pc, const Painter& p, int row, int col, const Cell* want) {
  if (row == p.rows - 1 && col == p.cols - 1 && p.caps.am && !p.caps.xenl) {
    return PutCorner(pc, p, row, col, want[col], want[col > 0 ? col - 1 : col]);
  }
  MoveTo(pc, p, row, col);
  PutGlyph(pc, p, want[col]);
}

bool Same(const Shown& shown, Cell want) {
  return shown.known && shown.cell == want;
}

// ---- Rows ----

struct RowView {
  int row;
  const Cell* want;  // canonical, a row of cells
  const Shown* shown;
};

bool AtCursor(const Pencil& pc, int row, int col) {
  return pc.row == row && pc.col == col && !pc.wrapPending;
}

// Cells [col, end) are unchanged and the cursor stands at col: move over
// them or write them again, whichever is shorter.
void PassUnchanged(Pencil& pc, const Painter& p, const RowView& v, int col, int end) {
  if (!AtCursor(pc, v.row, col)) return;
  Pencil over = Fork(pc);
  MoveTo(over, p, v.row, end);
  Pencil through = Fork(pc);
  for (int c = col; c < end && through.out.size() <= over.out.size(); ++c) {
    PutCell(through, p, v.row, c, v.want);
  }
  Join(pc, through.out.size() < over.out.size() ? std::move(through) : std::move(over));
}

// Blanks [col, end) written as spaces or erased in place, whichever is shorter.
void PutBlanks(Pencil& pc, const Painter& p, const RowView& v, int col, int end, int next) {
  Pencil spaces = Fork(pc);
  for (int c = col; c < end; ++c) PutCell(spaces, p, v.row, c, v.want);
  Pencil erased = Fork(pc);
  MoveTo(erased, p, v.row, col);
  ResetPen(erased, p);
  erased.out += Expand(p, &TermCaps::ech, end - col);
  if (next >= 0) MoveTo(erased, p, v.row, next);
  Join(pc, erased.out.size() < spaces.out.size() ? std::move(erased) : std::move(spaces));
}

int BlankRunEnd(const Painter& p, const RowView& v, int col, int to) {
  while (col < to && IsBlank(p, v.want[col])) ++col;
  return col;
}

// Writes the cells of [from, to) that differ from what is shown.
void DrawSpan(Pencil& pc, const Painter& p, const RowView& v, int from, int to) {
  for (int col = from; col < to;) {
    int end = col;
    while (end < to && Same(v.shown[end], v.want[end])) ++end;
    if (end == to) return;
    if (end > col) {
      PassUnchanged(pc, p, v, col, end);
      col = end;
      continue;
    }
    int blanks = p.caps.ech.empty() ? col : BlankRunEnd(p, v, col, to);
    if (blanks - col > 3) {
      PutBlanks(pc, p, v, col, blanks, blanks < to ? blanks : -1);
      col = blanks;
      continue;
    }
    PutCell(pc, p, v.row, col++, v.want);
  }
}

// Nothing but known blanks from `col` on: erasing gains nothing.
bool BlankFrom(const Painter& p, const Shown* shown, int col) {
  for (; col < p.width; ++col) {
    if (!shown[col].known || !IsBlank(p, shown[col].cell)) return false;
  }
  return true;
}

// The row erased from column `from` to its end, then drawn from there on.
Pencil EraseFrom(const Painter& p, const RowView& v, int first, int from) {
  Pencil pc = Fork(p.pencil);
  DrawSpan(pc, p, v, first, from);
  MoveTo(pc, p, v.row, from);
  ResetPen(pc, p);
  pc.out += p.caps.el;
  std::array<Shown, kMaxScreenCols> erased;
  std::copy_n(v.shown, p.width, erased.begin());
  std::fill(erased.begin() + from, erased.begin() + p.width, Shown{BlankCell(p), true});
  DrawSpan(pc, p, {v.row, v.want, erased.data()}, from, p.width);
  return pc;
}

// The row drawn where it differs; or erased from its first difference, or
// from its trailing blanks, and drawn on that: whichever is shortest.
void PaintRow(Painter& p, int row, const Cell* want) {
  Shown* shown = p.shown.data() + static_cast<std::ptrdiff_t>(row) * p.width;
  RowView v{row, want, shown};
  int first = 0, last = p.width - 1, tail = p.width;
  while (first < p.width && Same(shown[first], want[first])) ++first;
  if (first == p.width) return;
  while (Same(shown[last], want[last])) --last;
  while (tail > 0 && IsBlank(p, want[tail - 1])) --tail;
  std::optional<Pencil> best = Fork(p.pencil);
  DrawSpan(*best, p, v, first, last + 1);
  if (!p.caps.el.empty() && !BlankFrom(p, shown, first)) {
    Keep(best, EraseFrom(p, v, first, first));
    int from = std::max(tail, first);
    while (from < last && Same(shown[from], want[from])) ++from;
    if (from > first && tail <= last) Keep(best, EraseFrom(p, v, first, from));
  }
  Join(p.pencil, std::move(*best));
  for (int col = 0; col < p.width; ++col) shown[col] = {want[col], true};
}

// ---- Frames ----

int ShownRows(const Painter& p) {
  return static_cast<int>(p.shown.size()) / p.width;
}

void SetCursorShown(Painter& p, bool visible) {
  int want = visible ? 1 : 0;
  if (p.cursorShown == want) return;
  p.pencil.out += visible ? p.caps.cnorm : p.caps.civis;
  p.cursorShown = want;
}

// A new blink setting changes how cells look: keep only the known blanks.
void ChangeLooks(Painter& p, bool blinkOff) {
  for (Shown& s : p.shown) s.known = s.known && IsBlank(p, s.cell);
  SetLooks(p, blinkOff);
  for (Shown& s : p.shown) {
    if (s.known) s.cell = BlankCell(p);
  }
}

// The cursor where the frame has it, when it is shown and on the screen.
void PlaceCursor(Painter& p, const Frame& frame, int rows) {
  int row = frame.cursorRow - 1, col = frame.cursorCol - 1;
  bool shown = frame.cursorVisible && row >= 0 && row < rows && col >= 0 && col < p.width;
  if (shown) MoveTo(p.pencil, p, row, col);
  SetCursorShown(p, shown);
}

// The frame's rows as wide as the painter draws them: a narrower frame (one
// taken before the console had the new width) blank on its right.
std::vector<Cell> Wanted(const Painter& p, const Frame& frame, int rows) {
  std::vector<Cell> want(static_cast<std::size_t>(rows) * p.width, Canonical(p, Cell{}));
  const int cols = std::min(frame.cols, p.width);
  for (int row = 0; row < rows; ++row) {
    auto from = frame.cells.begin() + static_cast<std::ptrdiff_t>(row) * frame.cols;
    std::transform(from, from + cols, want.begin() + static_cast<std::ptrdiff_t>(row) * p.width,
                   [&](Cell cell) { return Canonical(p, cell); });
  }
  return want;
}

}  // namespace

void SetUpPainter(Painter& p, const TermCaps& caps, ColourMode mode, bool utf8, int rows,
                  int cols) {
  p.caps = caps;
  p.expansions = {};
  p.mode = mode;
  p.utf8 = utf8;
  SetLooks(p, false);
  SetGlyphs(p);
  ResizePainter(p, rows, cols);
}

void ResizePainter(Painter& p, int rows, int cols) {
  p.rows = rows;
  p.cols = cols;
  p.width = std::clamp(cols, kScreenCols, kMaxScreenCols);
  p.shown.assign(static_cast<std::size_t>(p.width * std::clamp(rows, 0, kMaxScreenRows)), {});
  ForgetScreen(p);
}

void ForgetScreen(Painter& p) {
  std::fill(p.shown.begin(), p.shown.end(), Shown{});
  Forget(p.pencil);
  // A region of ours may have been reset meanwhile (a stop), or not (a resize).
  if (p.pencil.regionTop != 0 || p.pencil.regionBottom >= 0) p.pencil.regionKnown = false;
  p.pencil.penKnown = false;
  p.cursorShown = -1;
}

void ClearScreen(Painter& p) {
  if (p.caps.clear.empty()) return ForgetScreen(p);
  ResetPen(p.pencil, p);
  p.pencil.out += p.caps.clear;
  AssumeCleared(p);
  p.pencil.row = p.pencil.col = 0;  // a clear homes the cursor
  p.pencil.wrapPending = false;
}

void AssumeCleared(Painter& p) {
  std::fill(p.shown.begin(), p.shown.end(), Shown{BlankCell(p), true});
}

void PaintFrame(Painter& p, const Frame& frame) {
  if (frame.blinkOff != p.looksBlinkOff) ChangeLooks(p, frame.blinkOff);
  int cellRows = static_cast<int>(frame.cells.size()) / std::max(frame.cols, 1);
  int rows = std::min({frame.rows, cellRows, ShownRows(p), p.rows});
  if (!frame.cursorVisible) SetCursorShown(p, false);
  const std::vector<Cell> want = Wanted(p, frame, rows);
  FindScroll(p, want, rows);
  for (int row = 0; row < rows; ++row) {
    PaintRow(p, row, want.data() + static_cast<std::ptrdiff_t>(row) * p.width);
  }
  ResetPen(p.pencil, p);
  PlaceCursor(p, frame, rows);
}

void PaintNotice(Painter& p, std::string_view text) {
  SetCursorShown(p, false);
  ClearScreen(p);
  MoveTo(p.pencil, p, 0, 0);
  p.pencil.out += text.substr(0, static_cast<std::size_t>(std::max(p.cols, 0)));
  Forget(p.pencil);
  std::fill(p.shown.begin(), p.shown.end(), Shown{});
}

void PaintText(Painter& p, int col, int row, Byte attr, std::string_view text) {
  ForgetScreen(p);
  MoveTo(p.pencil, p, std::clamp(row, 1, std::max(p.rows, 1)) - 1,
         std::clamp(col, 1, std::max(p.cols, 1)) - 1);
  for (char ch : text) PutGlyph(p.pencil, p, Cell{static_cast<Byte>(ch), attr});
  ResetPen(p.pencil, p);
}

void PaintLeave(Painter& p) {
  ResetPen(p.pencil, p);
  SetRegion(p.pencil, p, 0, p.rows - 1);
  SetCursorShown(p, true);
}

std::string RegionReset(const Painter& p) {
  return KeepsRegion(p) ? Expand(p, &TermCaps::csr, 0, p.rows - 1) : std::string();
}

std::string TakeOutput(Painter& p) {
  std::string out = std::move(p.pencil.out);
  p.pencil.out.clear();
  return out;
}

}  // namespace tome
