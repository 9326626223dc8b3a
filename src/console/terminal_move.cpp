// Cursor moves, and trying one way of drawing against another.
#include <cstdlib>
#include <optional>
#include <string>

#include "console/terminal_pen.h"

namespace tome {
namespace {

// On equal length the earlier candidate stays, so the order of the calls decides ties.
void Shorter(std::optional<std::string>& best, std::string s) {
  if (!best || s.size() < best->size()) best = std::move(s);
}

// Along the row from a known column: relative or absolute, or the
// single-step strings repeated.
std::optional<std::string> Across(const Painter& p, int from, int to) {
  // Empty means already there at no cost; nullopt, below, means no string can do it.
  if (from == to) return std::string();
  const TermCaps& caps = p.caps;
  std::optional<std::string> best;
  if (!caps.hpa.empty()) Shorter(best, Expand(p, &TermCaps::hpa, to));
  // From column 10 to 13, hpa takes the target 13, while cuf takes the distance 3 and cuf1 is
  // repeated three times.
  int d = std::abs(to - from);
  CapField many = to > from ? &TermCaps::cuf : &TermCaps::cub;
  const std::string& one = to > from ? caps.cuf1 : caps.cub1;
  if (!(caps.*many).empty()) Shorter(best, Expand(p, many, d));
  if (!one.empty() && d <= kMaxRepeat) Shorter(best, Repeat(one, d));
  return best;
}

void Consider(std::optional<std::string>& best, const std::string& head,
              const std::optional<std::string>& tail) {
  if (tail && (!best || head.size() + tail->size() < best->size())) best = head + *tail;
}

// Pairs each usable vertical move with two ways along the row: from the present column, or from
// column 0 after a carriage return. With a wrap pending only the second is open, as the column is
// unknown. Gives nullopt when the row is unknown or no pair works.
std::optional<std::string> Relative(const Pencil& pc, const Painter& p, int row, int col) {
  const TermCaps& caps = p.caps;
  std::optional<std::string> best;
  if (pc.row < 0) return best;
  bool colKnown = pc.col >= 0 && !pc.wrapPending;
  auto along = colKnown ? Across(p, pc.col, col) : std::nullopt;
  auto fromStart = caps.cr.empty() ? std::nullopt : Across(p, 0, col);
  auto both = [&](const std::string& vertical) {
    Consider(best, vertical, along);
    if (fromStart) Consider(best, caps.cr + vertical, fromStart);
  };
  if (pc.row == row) return both(""), best;
  // Single steps stop at the scroll region's edges (or scroll it).
  int down = row - pc.row, last = RegionBottom(pc, p), first = pc.regionTop;
  // With a region of rows 5 to 10, going from row 8 to 12 by cud1 would get stuck at 10, so steps
  // are refused when they would cross an edge from inside. A negative `last` rules out steps both
  // ways.
  bool edgeBelow = last < 0 || (pc.row <= last && last < row);
  bool edgeAbove = last < 0 || (row < first && first <= pc.row);
  if (down > 0 && down <= kMaxRepeat && !caps.cud1.empty() && !edgeBelow) {
    both(Repeat(caps.cud1, down));
  }
  if (down < 0 && -down <= kMaxRepeat && !caps.cuu1.empty() && !edgeAbove) {
    both(Repeat(caps.cuu1, -down));
  }
  // An absolute row is not held up by the region's edges, so this needs no edge test.
  if (!caps.vpa.empty()) both(Expand(p, &TermCaps::vpa, row));
  return best;
}

// Relative moves first; the absolute move is expanded only when it may be
// shorter than the best of them (it is never shorter than to the top left).
std::string MoveString(const Pencil& pc, const Painter& p, int row, int col) {
  const TermCaps& caps = p.caps;
  std::optional<std::string> best = Relative(pc, p, row, col);
  if (row == 0 && col == 0 && !caps.home.empty()) Shorter(best, caps.home);
  // Row and column 0 give the shortest cup, say 6 bytes for ESC[1;1H, so a 4-byte ESC[5C wins
  // without expanding the real target.
  if (best && best->size() <= Expand(p, &TermCaps::cup, 0, 0).size()) return *best;
  Shorter(best, Expand(p, &TermCaps::cup, row, col));
  return *best;
}

}  // namespace

// Copies all of the state except `out`, so the size of the fork's `out` is the cost of the attempt
// alone. A field added to Pencil must be copied here too.
Pencil Fork(const Pencil& pc) {
  Pencil f;
  f.pen = pc.pen;
  f.acs = pc.acs;
  f.penKnown = pc.penKnown;
  f.row = pc.row;
  f.col = pc.col;
  f.wrapPending = pc.wrapPending;
  f.regionKnown = pc.regionKnown;
  f.regionTop = pc.regionTop;
  f.regionBottom = pc.regionBottom;
  return f;
}

// `tried` must be a fork of `pc` as it stands now, or its state would not match the joined bytes.
// The earlier output is set aside first because the assignment overwrites it.
void Join(Pencil& pc, Pencil&& tried) {
  std::string out = std::move(pc.out);
  out += tried.out;
  pc = std::move(tried);
  pc.out = std::move(out);
}

void Keep(std::optional<Pencil>& best, Pencil&& tried) {
  if (!best || tried.out.size() < best->out.size()) best = std::move(tried);
}

// Only the position is dropped; what is known of the pen and the scroll region still holds.
void Forget(Pencil& pc) {
  pc.row = pc.col = -1;
  pc.wrapPending = false;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

void MoveTo(Pencil& pc, const Painter& p, int row, int col) {
  if (pc.row == row && pc.col == col && !pc.wrapPending) return;
  // Without msgr a terminal may not move safely while attributes are on, so the default pen is
  // restored before the move's bytes.
  if (!p.caps.msgr && pc.penKnown && pc.pen != Rendition{}) ResetPen(pc, p);
  pc.out += MoveString(pc, p, row, col);
  pc.row = row;
  pc.col = col;
  pc.wrapPending = false;
}

}  // namespace tome
