// Drawing the console's cells on a terminal through its terminfo strings,
// in as few bytes as this back end can find: only the cells that changed,
// row moves as scrolls, cursor moves by the cheapest string, and blanks in
// attribute 07h (shown in the terminal's default colours) left to clears,
// erases and scrolls, which cost nothing per cell. Pure: the bytes are
// collected in a string, so the tests read them without a terminal.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace tome {

// The terminfo strings and flags drawing uses, padding removed; an absent
// string is empty. The parameterised ones are expanded with tiparm.
struct TermCaps {
  std::string cup, home, hpa, vpa, cuf, cub, cuf1, cub1, cr, cud1, cuu1;
  std::string csr, ind, indn, ri, rin, il, il1, dl, dl1;
  std::string clear, el, ech;
  std::string sgr0, op, setaf, setab, bold, blink, smul, rev, smacs, rmacs, acsc;
  std::string civis, cnorm, smcup, rmcup, enacs, smam, rmam, ich1;
  bool am = false, xenl = false, msgr = false;
  int colours = 0;
};

enum class ColourMode { Mono, Eight, Sixteen };

// Rendition bits besides the colours.
enum : Byte { kBold = 1, kBlink = 2, kUnderline = 4, kReverse = 8 };

// How the terminal shows one attribute byte: colour numbers (-1 the
// terminal's default) and rendition bits.
struct Rendition {
  short fg = -1, bg = -1;
  Byte attrs = 0;
  bool operator==(const Rendition&) const = default;
};

// How the terminal shows one character byte: its bytes, in the line-drawing
// set or not.
struct Glyph {
  std::array<char, 4> bytes{};
  Byte size = 0;
  bool acs = false;
};

// The terminal's state as far as the bytes sent so far tell. Copied to try
// another way of drawing something and keep the cheaper.
struct Pencil {
  std::string out;
  Rendition pen;
  bool acs = false;
  bool penKnown = false;
  int row = -1, col = -1;    // 0-based; -1 unknown
  bool wrapPending = false;  // just wrote the last column (row known, column not)
  // The scroll region, 0-based rows, bottom -1 for the screen's last row.
  // Kept from one scroll to the next; not known after the terminal was
  // out of our hands while it was set.
  bool regionKnown = true;
  int regionTop = 0, regionBottom = -1;
};

// A cell as the terminal shows it; unknown cells are always drawn.
struct Shown {
  Cell cell;
  bool known = false;
};

// What the console asks to show.
struct Frame {
  std::vector<Cell> cells;  // `cols` cells a row
  int rows = 0;
  int cols = kScreenCols;
  Byte cursorCol = 1, cursorRow = 1;  // 1-based
  bool cursorVisible = false;
  bool blinkOff = false;
};

// A parameterised capability expanded once: expanding costs more than the
// rest of a cursor move.
struct Expansion {
  std::string TermCaps::*cap = nullptr;
  int a = 0, b = 0;
  std::string text;
};

struct Painter {
  TermCaps caps;
  mutable std::array<Expansion, 64> expansions{};  // a cache; set up with the caps
  ColourMode mode = ColourMode::Mono;
  bool utf8 = true;
  int rows = 0, cols = 0;   // the terminal's size
  int width = kScreenCols;  // cells a row drawn: the columns, 80..255
  std::array<Rendition, 256> looks{};
  std::array<Byte, 256> sameAttr{};  // the first attribute shown alike
  std::array<bool, 256> hides{};     // shown blank whatever the character
  Cell blank;                        // a blank in the default rendition, compared as above
  std::array<Glyph, 256> glyphs{};
  std::array<Byte, 256> sameChar{};  // the first character shown alike
  bool looksBlinkOff = false;
  std::vector<Shown> shown;  // `width` cells a row, min(rows, 255) rows
  Pencil pencil;
  int cursorShown = -1;  // 1 shown, 0 hidden, -1 unknown
};

// A painter for a terminal of the given size whose contents are unknown.
void SetUpPainter(Painter& p, const TermCaps& caps, ColourMode mode, bool utf8, int rows, int cols);
// The terminal's size changed: its contents are unknown.
void ResizePainter(Painter& p, int rows, int cols);
// Nothing the terminal shows is known (a child program had it).
void ForgetScreen(Painter& p);

// Clears the terminal in its default colours.
void ClearScreen(Painter& p);
// The terminal was cleared by other means (entering its alternate screen);
// where the cursor is, is not known.
void AssumeCleared(Painter& p);

// Brings the terminal to the frame: rows that moved as a whole (found by
// comparing the frame with what is shown) as a scroll first, then the cells
// that still differ, then the cursor; ends in the default rendition.
void PaintFrame(Painter& p, const Frame& frame);

// Only `text` at the top left of a cleared screen, no cursor.
void PaintNotice(Painter& p, std::string_view text);

// `text` at (col, row), 1-based, in attribute `attr` on a screen the painter
// knows nothing of (a child program's), the default rendition after it.
void PaintText(Painter& p, int col, int row, Byte attr, std::string_view text);

// The default rendition, the whole screen as the scroll region, the cursor
// shown: how the terminal is given back.
void PaintLeave(Painter& p);

// What gives the terminal back the whole screen as its scroll region when
// the painter may have left a part of it set; for a program that dies.
std::string RegionReset(const Painter& p);

// The bytes collected so far, handed over once.
std::string TakeOutput(Painter& p);

// What the colour mode makes of attribute `a` (exactly 07h is the default).
Rendition RenditionOf(Byte a, ColourMode mode, bool blinkOff);

}  // namespace tome
