#include "console/terminal_paint.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/vt_support.h"
#include "platform/cp437.h"

namespace tome {
namespace {

constexpr int kRows = 25;

// screen-256color as ncurses 6.4 reads it.
TermCaps ScreenCaps() {
  TermCaps c;
  c.cup = "\x1b[%i%p1%d;%p2%dH", c.home = "\x1b[H", c.hpa = "\x1b[%i%p1%dG";
  c.vpa = "\x1b[%i%p1%dd", c.cuf = "\x1b[%p1%dC", c.cub = "\x1b[%p1%dD", c.cuf1 = "\x1b[C";
  c.cub1 = "\b", c.cr = "\r", c.cud1 = "\n", c.cuu1 = "\x1bM";
  c.csr = "\x1b[%i%p1%d;%p2%dr", c.ind = "\n", c.indn = "\x1b[%p1%dS", c.ri = "\x1bM";
  c.rin = "\x1b[%p1%dT", c.il = "\x1b[%p1%dL", c.il1 = "\x1b[L", c.dl = "\x1b[%p1%dM";
  c.dl1 = "\x1b[M", c.clear = "\x1b[H\x1b[J", c.el = "\x1b[K";
  c.sgr0 = "\x1b[m\x0f", c.op = "\x1b[39;49m";
  c.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  c.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  c.bold = "\x1b[1m", c.blink = "\x1b[5m", c.smul = "\x1b[4m", c.rev = "\x1b[7m";
  c.smacs = "\x0e", c.rmacs = "\x0f";
  c.acsc = "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  c.civis = "\x1b[?25l", c.cnorm = "\x1b[34h\x1b[?25h";
  c.am = c.xenl = c.msgr = true;
  c.colours = 256;
  return c;
}

// What a minimal terminal has: no scrolling, no column moves, no erase.
TermCaps PlainCaps() {
  // Starts from an empty TermCaps and copies over only what such a terminal has, so a capability
  // added to ScreenCaps does not slip in here.
  TermCaps c = ScreenCaps();
  TermCaps plain;
  plain.cup = c.cup, plain.clear = c.clear, plain.cr = c.cr, plain.cud1 = c.cud1;
  plain.sgr0 = c.sgr0, plain.setaf = c.setaf, plain.setab = c.setab, plain.bold = c.bold;
  plain.rev = c.rev, plain.smul = c.smul, plain.blink = c.blink;
  plain.civis = c.civis, plain.cnorm = c.cnorm;
  plain.am = plain.xenl = true;
  plain.colours = 8;
  return plain;
}

// xterm's erase-characters and wrapping switch, on a terminal that wraps at
// once at the last column and erases in the current background.
TermCaps WrappingCaps(bool withAutoMargins) {
  TermCaps c = ScreenCaps();
  c.ech = "\x1b[%p1%dX";
  // Without xenl, a character in the last column moves the cursor on at once, and in the bottom
  // right cell that scrolls the screen. The two variants offer different ways round it: switching
  // wrapping off, or inserting a character to push another into the corner.
  c.xenl = false;
  if (withAutoMargins) {
    c.smam = "\x1b[?7h", c.rmam = "\x1b[?7l";
  } else {
    c.ich1 = "\x1b[@";
  }
  return c;
}

struct Case {
  const char* name;
  TermCaps caps;
  ColourMode mode;
  bool utf8;
};

// Tests that need a single terminal take the first entry, and their byte limits are set for it, so
// keep it first.
std::vector<Case> Cases() {
  return {
      {"screen, 16 colours", ScreenCaps(), ColourMode::Sixteen, true},
      {"screen, 8 colours", ScreenCaps(), ColourMode::Eight, true},
      {"screen, monochrome", ScreenCaps(), ColourMode::Mono, true},
      {"screen, no UTF-8", ScreenCaps(), ColourMode::Sixteen, false},
      {"plain terminal", PlainCaps(), ColourMode::Eight, true},
      {"wraps at once, rmam", WrappingCaps(true), ColourMode::Sixteen, true},
      {"wraps at once, ich1", WrappingCaps(false), ColourMode::Sixteen, true},
  };
}

// What the emulator should hold for one console cell. Colours and glyphs come from the program's
// own tables, so a mismatch points at the bytes the painter sent or the order it sent them in.
VtCell Expected(const Case& k, Cell cell, bool blinkOff) {
  Rendition r = RenditionOf(cell.attr, k.mode, blinkOff);
  VtCell v;
  v.fg = r.fg, v.bg = r.bg, v.attrs = r.attrs;
  // In monochrome, black on black is shown as a blank. The masks drop bits 3 and 7, so 0x08 and
  // 0x80 count as hidden too, while 0x70 does not.
  bool hidden = k.mode == ColourMode::Mono && (cell.attr & 7) == 0 && ((cell.attr >> 4) & 7) == 0;
  Byte ch = hidden ? Byte{' '} : cell.ch;
  if (k.utf8) {
    // UTF-8 is written out by hand here. U+00E9 takes two bytes, C3 A9; the double line U+2550
    // takes three, E2 95 90.
    char32_t u = Cp437ToUnicode(ch);
    std::string s;
    if (u < 0x80) {
      s += static_cast<char>(u);
    } else if (u < 0x800) {
      s += static_cast<char>(0xC0 | (u >> 6)), s += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      s += static_cast<char>(0xE0 | (u >> 12)), s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (u & 0x3F));
    }
    v.glyph = s;
  } else if (ch >= 0x20 && ch < 0x7F) {
    v.glyph = std::string(1, static_cast<char>(ch));
  } else {
    Cp437Fallback f = FallbackFor(ch);
    v.acs = f.acs != 0;
    v.glyph = std::string(1, v.acs ? f.acs : f.ascii);  // acsc maps every letter to itself
  }
  return v;
}

std::string Describe(const VtCell& c) {
  return "'" + c.glyph + "' fg " + std::to_string(c.fg) + " bg " + std::to_string(c.bg) +
         " attrs " + std::to_string(c.attrs) + (c.acs ? " acs" : "");
}

// The terminal shows the frame, cell for cell, and its cursor.
::testing::AssertionResult Shows(const Case& k, const VtScreen& vt, const Frame& f) {
  if (!vt.unknown.empty()) return ::testing::AssertionFailure() << "unknown " << vt.unknown[0];
  for (int r = 0; r < f.rows; ++r) {
    for (int c = 0; c < f.cols; ++c) {
      VtCell want = Expected(k, f.cells[static_cast<std::size_t>(r * f.cols + c)], f.blinkOff);
      VtCell got = vt.At(r, c);
      if (!want.acs) got.acs = false;  // the shift state matters for line drawing only
      if (got != want) {
        return ::testing::AssertionFailure() << "row " << r + 1 << " col " << c + 1 << ": got "
                                             << Describe(got) << ", want " << Describe(want);
      }
    }
  }
  if (vt.cursorVisible != f.cursorVisible) return ::testing::AssertionFailure() << "cursor shown";
  if (f.cursorVisible && (vt.row != f.cursorRow - 1 || vt.col != f.cursorCol - 1)) {
    return ::testing::AssertionFailure() << "cursor at " << vt.row + 1 << "," << vt.col + 1;
  }
  return ::testing::AssertionSuccess();
}

// A page as the reader draws one: bars, lines of words with emphasis, blank
// rows, and now and then a box in other colours.
class PageMaker {
 public:
  // A fixed seed repeats the same pages on every run, so a failing step can be reached again.
  explicit PageMaker(unsigned seed) : rng_(seed) {}

  std::vector<Cell> Line(int row, int rows) {
    std::vector<Cell> cells(static_cast<std::size_t>(cols), Cell{' ', 0x07});
    if (row == 0 || row == rows - 1) {
      std::fill(cells.begin(), cells.end(), Cell{' ', 0x70});
      for (int c = 1; c < 40; c += 1 + Next(4)) cells[c].ch = static_cast<Byte>('a' + Next(26));
      return cells;
    }
    if (Next(5) == 0) return cells;
    int col = Next(3) == 0 ? 0 : 7;
    int end = 20 + Next(cols - 20);
    while (col < end) {
      Byte attr = Next(6) == 0 ? kEmphasis[Next(4)] : Byte{0x07};
      for (int n = 1 + Next(9); n > 0 && col < end; --n) cells[col++] = {Letter(), attr};
      col += 1 + Next(2);
    }
    return cells;
  }

  void Box(Frame& f) {
    int top = 1 + Next(f.rows - 8), left = Next(60), height = 3 + Next(5), width = 8 + Next(18);
    Byte attr = Next(2) ? Byte{0x1F} : Byte{0x8E};
    for (int r = top; r < top + height; ++r) {
      for (int c = left; c < left + width; ++c) {
        bool edge = r == top || r == top + height - 1 || c == left || c == left + width - 1;
        Byte ch = edge ? Byte{0xCD} : Letter();
        if (edge && (c == left || c == left + width - 1)) ch = 0xBA;
        f.cells[static_cast<std::size_t>(r * f.cols + c)] = {ch, attr};
      }
    }
  }

  // Gives 0 to n - 1; n must be at least 1.
  int Next(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  int cols = kScreenCols;  // of the lines made

 private:
  static constexpr Byte kEmphasis[] = {0x0F, 0x0E, 0x0A, 0x17};

  Byte Letter() {
    if (Next(40) == 0) return static_cast<Byte>(0x80 + Next(128));  // accents, lines, symbols
    return static_cast<Byte>(Next(3) == 0 ? 'A' + Next(26) : 'a' + Next(26));
  }

  std::mt19937 rng_;
};

Frame NewFrame(int rows, int cols = kScreenCols) {
  Frame f;
  f.rows = rows;
  f.cols = cols;
  f.cells.assign(static_cast<std::size_t>(rows * cols), Cell{' ', 0x07});
  return f;
}

// The frame's cell at a 1-based row and column.
Cell& At(Frame& f, int row, int col) {
  return f.cells[static_cast<std::size_t>((row - 1) * f.cols + col - 1)];
}

void SetRow(Frame& f, int row, const std::vector<Cell>& cells) {
  std::copy(cells.begin(), cells.end(), f.cells.begin() + row * f.cols);
}

// Rows top..bottom (1-based) moved by `lines`, new lines where they leave,
// as the console's window scroll does it.
void ScrollText(Frame& f, PageMaker& m, int top, int bottom, int lines) {
  std::vector<Cell> old = f.cells;
  for (int r = top; r <= bottom; ++r) {
    int from = r - lines;
    if (from >= top && from <= bottom) {
      std::copy_n(old.begin() + (from - 1) * f.cols, f.cols, f.cells.begin() + (r - 1) * f.cols);
    } else {
      SetRow(f, r - 1, m.Line(r - 1, f.rows));
    }
  }
}

std::vector<std::pair<Case, int>> SessionCases() {
  std::vector<std::pair<Case, int>> cases;
  for (int cols : {kScreenCols, 160}) {
    for (const Case& k : Cases()) cases.emplace_back(k, cols);
  }
  return cases;
}

struct Terminal {
  Painter painter;
  VtScreen vt;

  Terminal(const Case& k, int rows, int cols) : vt(rows, cols, k.caps.am, k.caps.xenl) {
    // Only the wrapping terminals have ech, so this picks them out as the ones that erase in the
    // current background.
    vt.bce = !k.caps.ech.empty();
    SetUpPainter(painter, k.caps, k.mode, k.utf8, rows, cols);
    // The screen is cleared and the bytes delivered before a test paints, so what Paint returns
    // does not include this start.
    ClearScreen(painter);
    Pass();
  }

  // Sends what the painter collected; the bytes it took.
  std::string Send() {
    std::string out = TakeOutput(painter);
    Feed(vt, out);
    return out;
  }
  std::size_t Pass() { return Send().size(); }

  // The frame painted and sent: its bytes, or how many.
  std::string PaintBytes(const Frame& f) {
    PaintFrame(painter, f);
    return Send();
  }
  std::size_t Paint(const Frame& f) { return PaintBytes(f).size(); }
};

// On the screen the format lays out and on a terminal twice as wide, whose
// lines run on to its last column.
TEST(TerminalPaintTest, EveryFrameOfAReadingSessionReachesTheTerminalAsDrawn) {
  for (const auto& [k, cols] : SessionCases()) {
    SCOPED_TRACE(std::string(k.name) + ", " + std::to_string(cols) + " columns");
    PageMaker m(7);
    m.cols = cols;
    Terminal t(k, kRows, cols);
    Frame f = NewFrame(kRows, cols);
    for (int r = 0; r < kRows; ++r) SetRow(f, r, m.Line(r, kRows));
    for (int step = 0; step < 120; ++step) {
      switch (m.Next(6)) {
        case 0:
        case 1: {  // a scroll of the text rows
          int lines = (m.Next(2) ? 1 : -1) * (1 + m.Next(m.Next(3) == 0 ? 22 : 3));
          ScrollText(f, m, 2, kRows - 1, lines);
          break;
        }
        case 2:
          m.Box(f);
          break;
        case 3:
          for (int r = 1; r < kRows - 1; ++r) SetRow(f, r, m.Line(r, kRows));
          break;
        case 4:
          f.blinkOff = !f.blinkOff;
          break;
        default:
          SetRow(f, m.Next(kRows), m.Line(1, kRows));
      }
      f.cursorVisible = m.Next(4) == 0;
      f.cursorCol = static_cast<Byte>(1 + m.Next(cols));
      f.cursorRow = static_cast<Byte>(1 + m.Next(kRows));
      t.Paint(f);
      ASSERT_TRUE(Shows(k, t.vt, f)) << "after step " << step;
    }
  }
}

TEST(TerminalPaintTest, ATerminalWiderAndTallerThanTheScreenKeepsItsRestBlank) {
  Case k = Cases()[0];
  PageMaker m(11);
  Terminal t(k, 30, 100);
  Frame f = NewFrame(kRows);
  for (int step = 0; step < 20; ++step) {
    for (int r = 0; r < kRows; ++r) SetRow(f, r, m.Line(r, kRows));
    ScrollText(f, m, 2, kRows - 1, -1);
    t.Paint(f);
    ASSERT_TRUE(Shows(k, t.vt, f));
    for (int r = 0; r < 30; ++r) {
      for (int c = r < kRows ? kScreenCols : 0; c < 100; ++c) ASSERT_EQ(t.vt.At(r, c), VtCell());
    }
  }
}

// What writing one row costs at most: its cells from the first to the last
// that is not blank (three bytes for each beyond ASCII), and a colour change
// for each change of attribute.
std::size_t RowCost(const Frame& f, int row) {
  const Cell* cells = f.cells.data() + static_cast<std::ptrdiff_t>(row) * kScreenCols;
  // On a blank row first runs up to 80, the second loop stops at once and the cost is 0.
  int first = 0, last = kScreenCols - 1;
  while (first < kScreenCols && cells[first] == Cell{' ', 0x07}) ++first;
  while (last >= first && cells[last] == Cell{' ', 0x07}) --last;
  std::size_t bytes = 0;
  for (int c = first; c <= last; ++c) {
    bytes += cells[c].ch < 0x80 ? 1 : 3;
    // An allowance for one change: two plain letters and a third in another colour cost 3 + 12 =
    // 15.
    if (c > first && cells[c].attr != cells[c - 1].attr) bytes += 12;
  }
  return bytes;
}

// The whole point of the painter: a line scrolled in costs that line, and
// the scroll, found by comparing the frames, a few bytes more.
TEST(TerminalPaintTest, AOneLineScrollCostsAboutOneLine) {
  Case k = Cases()[0];
  PageMaker m(3);
  Terminal t(k, kRows, kScreenCols);
  Frame f = NewFrame(kRows);
  for (int r = 0; r < kRows; ++r) SetRow(f, r, m.Line(r, kRows));
  t.Paint(f);
  for (int step = 0; step < 10; ++step) {
    int lines = step % 3 == 2 ? 1 : -1;
    ScrollText(f, m, 2, kRows - 1, lines);
    std::size_t bytes = t.Paint(f);
    EXPECT_LE(bytes, RowCost(f, lines > 0 ? 1 : kRows - 2) + 40) << "step " << step;
    ASSERT_TRUE(Shows(k, t.vt, f));
  }
}

std::size_t Count(const std::string& bytes, const std::string& what) {
  std::size_t n = 0;
  for (auto at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) ++n;
  return n;
}

// One line down and up, twice each, then leaving: where the terminal can
// keep the text rows as its scroll region it is set once and reset on
// leaving; where writing the last column of the region's last row would
// scroll it, or without csr, lines are deleted and inserted as before.
TEST(TerminalPaintTest, OneLineScrollsKeepTheScrollRegionWhereTheTerminalAllows) {
  TermCaps noCsr = ScreenCaps();
  noCsr.csr.clear();
  struct {
    const char* name;
    TermCaps caps;
    std::vector<std::size_t> regionsSet;  // csr strings for the text rows, a scroll each
    std::size_t resets;                   // for the whole screen, all told
  } cases[] = {
      {"keeps the region", ScreenCaps(), {1, 0, 0, 0}, 1},
      {"wraps at once", WrappingCaps(true), {0, 0, 0, 0}, 0},
      {"no csr", noCsr, {0, 0, 0, 0}, 0},
  };
  const std::string textRows = "\x1b[2;24r", whole = "\x1b[1;25r";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Case k{c.name, c.caps, ColourMode::Sixteen, true};
    PageMaker m(9);
    Terminal t(k, kRows, kScreenCols);
    Frame f = NewFrame(kRows);
    for (int r = 0; r < kRows; ++r) SetRow(f, r, m.Line(r, kRows));
    t.Paint(f);
    std::size_t resets = 0;
    int step = 0;
    for (int lines : {-1, -1, 1, 1}) {
      ScrollText(f, m, 2, kRows - 1, lines);
      std::string out = t.PaintBytes(f);
      EXPECT_EQ(Count(out, textRows), c.regionsSet[step]) << "scroll " << step;
      EXPECT_LE(out.size(), RowCost(f, lines > 0 ? 1 : kRows - 2) + 40) << "scroll " << step;
      resets += Count(out, whole);
      ASSERT_TRUE(Shows(k, t.vt, f)) << "scroll " << step;
      ++step;
    }
    PaintLeave(t.painter);
    std::string out = t.Send();
    EXPECT_EQ(resets + Count(out, whole), c.resets);
    EXPECT_EQ(t.vt.top, 0);
    EXPECT_EQ(t.vt.bottom, kRows - 1) << "the whole screen given back";
    EXPECT_EQ(RegionReset(t.painter), c.resets == 1 ? whole : "") << "for a dying program";
  }
}

// The region kept from before a stop (which resets it) or a resize (which
// may not) is set again at the next scroll, and the cursor is not moved
// down by line feeds meanwhile; a whole-screen scroll resets it first.
TEST(TerminalPaintTest, AKeptRegionIsSetAgainOnceTheScreenWasOutOfHand) {
  Case k = Cases()[0];
  PageMaker m(4);
  struct {
    const char* name;
    int rows;  // after
    bool resize;
  } cases[] = {{"a stop", kRows, false}, {"taller", 30, true}, {"same height again", kRows, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Terminal t(k, kRows, kScreenCols);
    Frame f = NewFrame(kRows);
    for (int r = 0; r < kRows; ++r) SetRow(f, r, m.Line(r, kRows));
    t.Paint(f);
    ScrollText(f, m, 2, kRows - 1, -1);
    t.Paint(f);
    ASSERT_EQ(t.vt.bottom, kRows - 2);
    if (c.resize) {
      t.vt = VtScreen(c.rows, kScreenCols, true, true);  // it reset its region
      ResizePainter(t.painter, c.rows, kScreenCols);
    } else {
      ForgetScreen(t.painter);
      Feed(t.vt, RegionReset(t.painter));
    }
    ClearScreen(t.painter);
    t.Pass();
    ScrollText(f, m, 2, kRows - 1, -1);
    std::string out = t.PaintBytes(f);
    EXPECT_EQ(Count(out, "\x1b[2;24r"), 0u) << "nothing to scroll on a cleared screen";
    ASSERT_TRUE(Shows(k, t.vt, f));
    ScrollText(f, m, 2, kRows - 1, 1);
    out = t.PaintBytes(f);
    EXPECT_EQ(Count(out, "\x1b[2;24r"), 1u);
    ASSERT_TRUE(Shows(k, t.vt, f));
    ScrollText(f, m, 1, kRows, -1);
    t.Paint(f);
    ASSERT_TRUE(Shows(k, t.vt, f));
    EXPECT_EQ(t.vt.top, 0);
  }
}

TermCaps Without(TermCaps c, std::initializer_list<std::string TermCaps::*> absent) {
  for (auto cap : absent) (c.*cap).clear();
  return c;
}

// Row 6 holds "abcdefgh" from column 1 and a letter in column 80; the
// cursor stands where the frame before left it. Each case changes cells
// of a row and parks the cursor: the bytes are the cheapest way there.
TEST(TerminalPaintTest, TheCursorMovesByTheCheapestString) {
  struct Edit {
    int row, col;  // 1-based
    char ch;
  };
  const TermCaps screen = ScreenCaps();
  const TermCaps noCub1 = Without(screen, {&TermCaps::cub1});
  const TermCaps noHpa = Without(screen, {&TermCaps::hpa, &TermCaps::cub1});
  struct {
    const char* name;
    TermCaps caps;
    int fromRow, fromCol;  // the cursor before, 1-based
    std::vector<Edit> edits;
    int toRow, toCol;
    std::string bytes;
  } cases[] = {
      {"back two: cub1 twice", screen, 6, 11, {{6, 9, 'X'}}, 6, 10, "\b\bX"},
      {"to column 1: cr", screen, 6, 40, {{6, 1, 'X'}}, 6, 2, "\rX"},
      {"far left: hpa", screen, 6, 60, {{6, 30, 'X'}}, 6, 31, "\x1b[30GX"},
      {"no cub1: hpa", noCub1, 6, 11, {{6, 9, 'X'}}, 6, 10, "\x1b[9GX"},
      {"no hpa nor cub1: cub", noHpa, 6, 30, {{6, 9, 'X'}}, 6, 10, "\x1b[21DX"},
      {"minimal terminal: cr, then cup",
       PlainCaps(),
       6,
       30,
       {{6, 1, 'X'}, {6, 9, 'Y'}},
       6,
       10,
       "\rX\x1b[6;9HY"},
      {"unchanged cells written over", screen, 6, 1, {{6, 1, 'X'}, {6, 4, 'Y'}}, 6, 5, "XbcY"},
      {"a long way over: hpa", screen, 6, 1, {{6, 1, 'X'}, {6, 8, 'Y'}}, 6, 9, "X\x1b[8GY"},
      {"a row down: cud1", screen, 6, 3, {{7, 3, 'X'}}, 7, 4, "\nX"},
      {"after the last column: cr, cud1",
       screen,
       6,
       70,
       {{6, 80, 'X'}, {7, 1, 'Y'}},
       7,
       2,
       "\x1b[80GX\r\nY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Case k{c.name, c.caps, ColourMode::Sixteen, true};
    Terminal t(k, kRows, kScreenCols);
    Frame f = NewFrame(kRows);
    for (int i = 0; i < 8; ++i) At(f, 6, 1 + i).ch = static_cast<Byte>('a' + i);
    At(f, 6, 80).ch = 'z';
    f.cursorVisible = true;
    f.cursorRow = static_cast<Byte>(c.fromRow), f.cursorCol = static_cast<Byte>(c.fromCol);
    t.Paint(f);
    for (const Edit& e : c.edits) At(f, e.row, e.col).ch = static_cast<Byte>(e.ch);
    f.cursorRow = static_cast<Byte>(c.toRow), f.cursorCol = static_cast<Byte>(c.toCol);
    std::string out = t.PaintBytes(f);
    EXPECT_EQ(out, c.bytes);
    EXPECT_TRUE(Shows(k, t.vt, f));
  }
}

// The reader's one-line scrolls: the text rows from column 8 and a count on
// the bottom bar. Scrolling leaves the cursor's column alone, so after the
// first (which sets the region) the cursor goes up a row, the line feed
// scrolls, and a backspace reaches the new line's column.
TEST(TerminalPaintTest, AOneLineScrollDrawsTheNewLineFromTheColumnItIsIn) {
  Case k = Cases()[0];
  Terminal t(k, kRows, kScreenCols);
  Frame f = NewFrame(kRows);
  auto line = [&f](int row, int n) {
    std::string text = "line " + std::to_string(n);
    for (std::size_t i = 0; i < text.size(); ++i) {
      At(f, row, 8 + static_cast<int>(i)).ch = static_cast<Byte>(text[i]);
    }
  };
  auto bar = [&f](int n) { At(f, kRows, 8) = {static_cast<Byte>('0' + n), 0x70}; };
  for (int r = 2; r < kRows; ++r) line(r, r);
  bar(0);
  t.Paint(f);
  struct {
    int lines;
    std::string start;
  } scrolls[] = {{-1, "\x1b[2;24r"}, {-1, "\x1bM\n\b"}, {-1, "\x1bM\n\b"}, {1, "\x1b[2d\x1bM"}};
  int top = 2, n = 0;
  for (const auto& s : scrolls) {
    SCOPED_TRACE(++n);
    top -= s.lines;
    std::vector<Cell> old = f.cells;
    f.cells.assign(f.cells.size(), Cell{' ', 0x07});
    for (int r = 2; r < kRows; ++r) line(r, top + r - 2);
    bar(n);
    std::string out = t.PaintBytes(f);
    EXPECT_EQ(out.substr(0, s.start.size()), s.start) << ::testing::PrintToString(out);
    ASSERT_TRUE(Shows(k, t.vt, f));
  }
}

TEST(TerminalPaintTest, BlanksInTheDefaultColoursAndUnchangedCellsCostNothing) {
  Case k = Cases()[0];
  Terminal t(k, kRows, kScreenCols);
  Frame f = NewFrame(kRows);
  EXPECT_EQ(t.Paint(f), std::string("\x1b[?25l").size()) << "a blank screen: the cursor only";
  for (int r = 1; r < kRows; r += 2) At(f, r + 1, 41).ch = 'x';
  std::size_t bytes = t.Paint(f);
  EXPECT_LE(bytes, 12u * 6) << "twelve letters, each with a move";
  EXPECT_EQ(t.Paint(f), 0u) << "nothing changed";
  for (int r = 1; r < kRows; r += 2) At(f, r + 1, 41).ch = ' ';
  EXPECT_LE(t.Paint(f), 12u * 6) << "erased again";
  EXPECT_TRUE(Shows(k, t.vt, f));
}

TEST(TerminalPaintTest, LeavingShowsTheCursorInTheDefaultRendition) {
  Case k = Cases()[0];
  Terminal t(k, kRows, kScreenCols);
  Frame f = NewFrame(kRows);
  // Leaves the pen in a colour, so the reset on leaving has something to undo.
  f.cells[0] = {'x', 0x4E};
  t.Paint(f);
  PaintLeave(t.painter);
  t.Pass();
  EXPECT_TRUE(t.vt.cursorVisible);
  EXPECT_EQ(t.vt.pen, VtCell());
  // A second leave must add nothing, so it may be called again on the way out.
  PaintLeave(t.painter);
  EXPECT_EQ(TakeOutput(t.painter), "") << "already given back";
}

TEST(TerminalPaintTest, TheNoticeStandsAloneOnAClearedScreen) {
  Case k = Cases()[0];
  // Smaller than the 25 by 80 frame in both directions, the situation the notice is for.
  Terminal t(k, 20, 60);
  Frame f = NewFrame(kRows);
  PageMaker m(5);
  for (int r = 0; r < kRows; ++r) SetRow(f, r, m.Line(r, kRows));
  PaintNotice(t.painter, "Please make the window at least 80 x 24");
  t.Pass();
  std::string first;
  for (int c = 0; c < 60; ++c) first += t.vt.At(0, c).glyph;
  // The text is 39 characters long; the rest of the 60 columns must be blank.
  EXPECT_EQ(first, "Please make the window at least 80 x 24                     ");
  for (int r = 1; r < 20; ++r) {
    for (int c = 0; c < 60; ++c) ASSERT_EQ(t.vt.At(r, c), VtCell());
  }
  EXPECT_FALSE(t.vt.cursorVisible);
}

}  // namespace
}  // namespace tome
