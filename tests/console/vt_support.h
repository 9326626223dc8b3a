// A small ECMA-48 terminal for the painter's tests: it runs the bytes the
// painter sends the way a VT100-like terminal would (cursor moves, scroll
// regions, line insert and delete, erases, SGR, the line-drawing set, UTF-8)
// so that a test compares the screen it ends up with, not the bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace tome {

struct VtCell {
  std::string glyph = " ";  // UTF-8, or the character sent in the line-drawing set
  int fg = -1, bg = -1;     // colour numbers; -1 the default
  Byte attrs = 0;           // kBold, kBlink, kUnderline, kReverse
  bool acs = false;
  bool operator==(const VtCell&) const = default;
};

struct VtScreen {
  int rows = 25, cols = 80;
  bool am = true, xenl = true, bce = false;
  std::vector<VtCell> cells;
  int row = 0, col = 0;
  bool wrapPending = false;
  int top = 0, bottom = 24;  // the scroll region
  VtCell pen;                // the rendition characters and erases get
  bool shifted = false;      // SO: the line-drawing set
  bool cursorVisible = true;
  bool autoWrap = true;              // off between rmam and smam
  std::vector<std::string> unknown;  // sequences it does not know

  VtScreen(int rows_, int cols_, bool am_, bool xenl_);
  VtCell& At(int r, int c);
  const VtCell& At(int r, int c) const;
};

// Runs the bytes on the screen.
void Feed(VtScreen& vt, std::string_view bytes);

}  // namespace tome
