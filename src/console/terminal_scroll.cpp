// Row moves on the terminal, found by comparing the frame with what is
// shown: per-row hashes vote for the likeliest shift (a page redrawn one
// line on), sent as a scroll when that costs less than the rows it saves.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/terminal_pen.h"

namespace tome {
namespace {

// The shorter of the one-line string repeated and the parameterised one.
std::string Lines(const Painter& p, const std::string& one, CapField many, int n) {
  std::string repeated = one.empty() || n > kMaxRepeat ? "" : Repeat(one, n);
  std::string counted = Expand(p, many, n);
  if (repeated.empty()) return counted;
  return counted.empty() || repeated.size() <= counted.size() ? repeated : counted;
}

// Within a scroll region: lines scrolled in at its bottom (or top). The
// region stays for the next scroll where the terminal allows it, else it
// is set back to the whole screen.
std::optional<Pencil> ScrollRegion(const Painter& p, int top, int bottom, int lines) {
  const TermCaps& caps = p.caps;
  bool whole = top == 0 && bottom == p.rows - 1;
  std::string scroll = lines < 0 ? Lines(p, caps.ind, &TermCaps::indn, -lines)
                                 : Lines(p, caps.ri, &TermCaps::rin, lines);
  if (scroll.empty() || (!whole && caps.csr.empty())) return std::nullopt;
  Pencil pc = Fork(p.pencil);
  ResetPen(pc, p);
  SetRegion(pc, p, top, bottom);
  // Scrolling leaves the column alone (a line feed too, the terminal's
  // modes set so): the row's text is drawn on from there.
  int col = pc.col >= 0 && !pc.wrapPending ? pc.col : 0;
  MoveTo(pc, p, lines < 0 ? bottom : top, col);
  pc.out += scroll;
  if (scroll.find('\r') != std::string::npos) pc.col = 0;
  if (!KeepsRegion(p)) SetRegion(pc, p, 0, p.rows - 1);
  return pc;
}

// By deleting and inserting lines: the rows below the range move away and back.
std::optional<Pencil> ScrollLines(const Painter& p, int top, int bottom, int lines) {
  int n = std::abs(lines);
  std::string del = Lines(p, p.caps.dl1, &TermCaps::dl, n);
  std::string ins = Lines(p, p.caps.il1, &TermCaps::il, n);
  bool last = bottom == p.rows - 1;
  if ((lines < 0 ? del : ins).empty() || (!last && (del.empty() || ins.empty()))) {
    return std::nullopt;
  }
  Pencil pc = Fork(p.pencil);
  ResetPen(pc, p);
  SetRegion(pc, p, 0, p.rows - 1);  // lines move only within the region
  auto at = [&](int row, const std::string& s) {
    MoveTo(pc, p, row, 0);
    pc.out += s;
    Forget(pc);
  };
  if (lines < 0) {
    at(top, del);
    if (!last) at(bottom - n + 1, ins);
  } else {
    if (!last) at(bottom - n + 1, del);
    at(top, ins);
  }
  return pc;
}

// Rows top..bottom of what is shown moved by `lines`; the rows they leave blank.
void ShiftShown(Painter& p, int top, int bottom, int lines) {
  auto rowAt = [&](int r) { return p.shown.begin() + static_cast<std::ptrdiff_t>(r) * p.width; };
  auto cells = static_cast<std::ptrdiff_t>(std::abs(lines)) * p.width;
  auto first = rowAt(top), end = rowAt(bottom + 1);
  Shown blank{BlankCell(p), true};
  if (lines > 0) {
    std::copy_backward(first, end - cells, end);
    std::fill(first, first + cells, blank);
  } else {
    std::copy(first + cells, end, first);
    std::fill(end - cells, end, blank);
  }
}

// The cheaper way to scroll rows top..bottom (0-based) by `lines`; none
// when the terminal has neither.
std::optional<Pencil> BestScroll(const Painter& p, int top, int bottom, int lines) {
  std::optional<Pencil> best;
  if (auto region = ScrollRegion(p, top, bottom, lines)) Keep(best, std::move(*region));
  if (auto deleted = ScrollLines(p, top, bottom, lines)) Keep(best, std::move(*deleted));
  return best;
}

// ---- Finding row moves ----

using RowHash = std::uint64_t;

const Shown* ShownRow(const Painter& p, int row) {
  return p.shown.data() + static_cast<std::ptrdiff_t>(row) * p.width;
}

// 0 for a row with a cell whose look is unknown: it matches nothing.
RowHash HashShown(const Painter& p, const Shown* row) {
  RowHash h = 14695981039346656037ull;
  for (int c = 0; c < p.width; ++c) {
    if (!row[c].known) return 0;
    h = (h ^ row[c].cell.ch) * 1099511628211ull;
    h = (h ^ row[c].cell.attr) * 1099511628211ull;
  }
  return h | 1;
}

RowHash HashCells(const Painter& p, const Cell* row) {
  RowHash h = 14695981039346656037ull;
  for (int c = 0; c < p.width; ++c) {
    h = (h ^ row[c].ch) * 1099511628211ull;
    h = (h ^ row[c].attr) * 1099511628211ull;
  }
  return h | 1;
}

// What sending a row costs, roughly: its cells that are not blank, and an
// erase when something else stands there.
int RowCost(const Painter& p, const Cell* want, RowHash wantHash, RowHash shownHash, bool blank) {
  if (wantHash == shownHash) return 0;
  int cells = 0;
  for (int c = 0; c < p.width; ++c) cells += IsBlank(p, want[c]) ? 0 : 1;
  return cells + (blank ? 0 : 3);
}

struct RowHashes {
  std::vector<RowHash> want, shown;
  RowHash blank = 0;
};

RowHashes HashRows(const Painter& p, const std::vector<Cell>& want, int rows) {
  RowHashes h;
  for (int r = 0; r < rows; ++r) {
    h.want.push_back(HashCells(p, want.data() + static_cast<std::ptrdiff_t>(r) * p.width));
    h.shown.push_back(HashShown(p, ShownRow(p, r)));
  }
  std::vector<Cell> blank(p.width, BlankCell(p));
  h.blank = HashCells(p, blank.data());
  return h;
}

// The shift most rows that are not blank would need to be found where they
// are shown now; 0 when none would.
int LikeliestShift(const RowHashes& h, int rows) {
  std::vector<int> votes(static_cast<std::size_t>(2 * rows), 0);
  for (int r = 0; r < rows; ++r) {
    if (h.want[r] == h.shown[r] || h.want[r] == h.blank) continue;
    for (int from = 0; from < rows; ++from) {
      if (from != r && h.shown[from] == h.want[r])
        ++votes[static_cast<std::size_t>(r - from + rows)];
    }
  }
  auto best = std::max_element(votes.begin(), votes.end());
  return *best == 0 ? 0 : static_cast<int>(best - votes.begin()) - rows;
}

// The longest run of rows that the shift brings where they are wanted.
std::pair<int, int> MatchingRun(const RowHashes& h, int rows, int shift) {
  std::pair<int, int> best{0, -1};
  for (int r = std::max(0, shift); r < std::min(rows, rows + shift);) {
    int end = r;
    while (end < std::min(rows, rows + shift) && h.shown[end - shift] != 0 &&
           h.want[end] == h.shown[end - shift]) {
      ++end;
    }
    if (end - r > best.second - best.first + 1) best = {r, end - 1};
    r = std::max(end, r + 1);
  }
  return best;
}

// How much cheaper the rows top..bottom are to send after the scroll.
int ScrollGain(const Painter& p, const std::vector<Cell>& want, const RowHashes& h, int top,
               int bottom, int shift) {
  int gain = 0;
  for (int r = top; r <= bottom; ++r) {
    const Cell* cells = want.data() + static_cast<std::ptrdiff_t>(r) * p.width;
    int from = r - shift;
    bool moved = from >= top && from <= bottom;
    RowHash after = moved ? h.shown[from] : h.blank;
    gain += RowCost(p, cells, h.want[r], h.shown[r], h.shown[r] == h.blank);
    gain -= RowCost(p, cells, h.want[r], after, after == h.blank);
  }
  return gain;
}

}  // namespace

bool KeepsRegion(const Painter& p) {
  return !p.caps.csr.empty() && (!p.caps.am || p.caps.xenl);
}

int RegionBottom(const Pencil& pc, const Painter& p) {
  if (!pc.regionKnown) return -1;
  return pc.regionBottom < 0 ? p.rows - 1 : pc.regionBottom;
}

void SetRegion(Pencil& pc, const Painter& p, int top, int bottom) {
  bool whole = top == 0 && bottom == p.rows - 1;
  if (pc.regionKnown && pc.regionTop == top && RegionBottom(pc, p) == bottom) return;
  if (p.caps.csr.empty()) return;  // never set, so the whole screen
  pc.out += Expand(p, &TermCaps::csr, top, bottom);
  Forget(pc);  // setting a region homes the cursor on some terminals
  pc.regionKnown = true;
  pc.regionTop = top;
  pc.regionBottom = whole ? -1 : bottom;
}

void FindScroll(Painter& p, const std::vector<Cell>& want, int rows) {
  if (rows < 2) return;
  RowHashes h = HashRows(p, want, rows);
  int shift = LikeliestShift(h, rows);
  if (shift == 0) return;
  auto [first, last] = MatchingRun(h, rows, shift);
  if (first > last) return;
  int top = shift < 0 ? first : first - shift, bottom = shift < 0 ? last - shift : last;
  auto best = BestScroll(p, top, bottom, shift);
  if (!best || static_cast<int>(best->out.size()) >= ScrollGain(p, want, h, top, bottom, shift)) {
    return;
  }
  Join(p.pencil, std::move(*best));
  ShiftShown(p, top, bottom, shift);
}

}  // namespace tome
