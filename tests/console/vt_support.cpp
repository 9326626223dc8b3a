/*
 * Runs a terminal byte stream against a grid of cells. Feed takes one control, escape sequence or
 * character at a time; Put writes characters, while Escape parses parameters and hands them to
 * Csi, which tries cursor moves, then edits, then SGR and modes. They all work on one VtScreen,
 * whose positions count from 0 while sequence parameters count from 1. A sequence must arrive
 * whole in one Feed call, since a partial one is not carried over. Unknown controls, escapes,
 * modes and SGR values are listed in unknown.
 */
#include "console/vt_support.h"

#include <algorithm>
#include <array>

#include "console/terminal_paint.h"

namespace tome {
namespace {

VtCell Blank(const VtScreen& vt) {
  VtCell c;
  // Only the background can follow the pen, and only with bce; glyph, foreground and attributes go
  // back to the defaults.
  if (vt.bce) c.bg = vt.pen.bg;
  return c;
}

void ClampCursor(VtScreen& vt) {
  vt.row = std::clamp(vt.row, 0, vt.rows - 1);
  vt.col = std::clamp(vt.col, 0, vt.cols - 1);
  // A cursor move cancels a deferred wrap, so the next glyph lands where the move put it.
  vt.wrapPending = false;
}

// Rows top..bottom move up by n (down when negative); the rows left are blank.
void ScrollUp(VtScreen& vt, int top, int bottom, int n) {
  for (int k = 0; k < std::abs(n); ++k) {
    if (n > 0) {
      // Going up, rows are copied from the top so that each source is read before it is
      // overwritten; going down needs the reverse order. With rows 2..4 and n = 1, row 3 goes to
      // 2, 4 to 3, and 4 is blanked.
      for (int r = top; r < bottom; ++r) {
        for (int c = 0; c < vt.cols; ++c) vt.At(r, c) = vt.At(r + 1, c);
      }
      for (int c = 0; c < vt.cols; ++c) vt.At(bottom, c) = Blank(vt);
    } else {
      for (int r = bottom; r > top; --r) {
        for (int c = 0; c < vt.cols; ++c) vt.At(r, c) = vt.At(r - 1, c);
      }
      for (int c = 0; c < vt.cols; ++c) vt.At(top, c) = Blank(vt);
    }
  }
}

void LineFeed(VtScreen& vt) {
  vt.wrapPending = false;
  // Only the bottom margin scrolls; a cursor below the region stops at the last screen row. The
  // column is kept.
  if (vt.row == vt.bottom) {
    ScrollUp(vt, vt.top, vt.bottom, 1);
  } else if (vt.row < vt.rows - 1) {
    ++vt.row;
  }
}

void ReverseIndex(VtScreen& vt) {
  vt.wrapPending = false;
  if (vt.row == vt.top) {
    ScrollUp(vt, vt.top, vt.bottom, -1);
  } else if (vt.row > 0) {
    --vt.row;
  }
}

void Put(VtScreen& vt, std::string glyph) {
  // The wrap left over from the last column happens only now: on 80 columns the 80th glyph leaves
  // the cursor in column 79, and the 81st goes to column 0 of the next row.
  if (vt.wrapPending) {
    vt.col = 0;
    LineFeed(vt);
  }
  VtCell& cell = vt.At(vt.row, vt.col);
  // The whole pen is copied first, so glyph and acs must be set after it.
  cell = vt.pen;
  cell.glyph = std::move(glyph);
  cell.acs = vt.shifted;
  if (vt.col < vt.cols - 1) {
    ++vt.col;
  } else if (vt.am && vt.autoWrap) {
    if (vt.xenl) {
      vt.wrapPending = true;
    } else {
      vt.col = 0;
      LineFeed(vt);
    }
  }
}

// An absent parameter, an omitted one (-1) and 0 all give the fallback: for ESC [ ; 5 H the row
// becomes 0 and the column 4.
int Param(const std::vector<int>& p, std::size_t i, int fallback) {
  return i < p.size() && p[i] > 0 ? p[i] : fallback;
}

void Sgr(VtScreen& vt, const std::vector<int>& p) {
  std::vector<int> params = p.empty() ? std::vector<int>{0} : p;
  for (std::size_t i = 0; i < params.size(); ++i) {
    int v = params[i];
    if (v == 0) {
      vt.pen = VtCell();
    } else if (v == 1) {
      vt.pen.attrs |= kBold;
    } else if (v == 4) {
      vt.pen.attrs |= kUnderline;
    } else if (v == 5) {
      vt.pen.attrs |= kBlink;
    } else if (v == 7) {
      vt.pen.attrs |= kReverse;
    } else if (v >= 30 && v <= 37) {
      vt.pen.fg = v - 30;
    } else if (v >= 90 && v <= 97) {
      vt.pen.fg = v - 90 + 8;
    } else if (v >= 40 && v <= 47) {
      vt.pen.bg = v - 40;
    } else if (v >= 100 && v <= 107) {
      vt.pen.bg = v - 100 + 8;
    } else if (v == 39) {
      vt.pen.fg = -1;
    } else if (v == 49) {
      vt.pen.bg = -1;
    } else if ((v == 38 || v == 48) && i + 2 < params.size() && params[i + 1] == 5) {
      (v == 38 ? vt.pen.fg : vt.pen.bg) = params[i + 2];
      // Skips the 5 and the colour number, which would otherwise be read as SGR values of their
      // own.
      i += 2;
    } else {
      vt.unknown.push_back("SGR " + std::to_string(v));
    }
  }
}

void EraseCells(VtScreen& vt, int r, int from, int to) {
  for (int c = from; c < to; ++c) vt.At(r, c) = Blank(vt);
}

void Modes(VtScreen& vt, bool priv, const std::vector<int>& p, bool set) {
  for (int v : p) {
    if (priv && v == 25) {
      vt.cursorVisible = set;
    } else if (priv && (v == 1049 || v == 1)) {
      // the alternate screen and cursor keys: nothing to show here
    } else if (!priv && v == 34) {
      // screen's cursor shape
    } else if (priv && v == 7) {
      vt.autoWrap = set;
    } else {
      vt.unknown.push_back(std::string("mode ") + (priv ? "?" : "") + std::to_string(v));
    }
  }
}

void InsertLines(VtScreen& vt, int n) {
  // Outside the scroll region nothing happens; inside, only the rows from the cursor to the bottom
  // margin move.
  if (vt.row < vt.top || vt.row > vt.bottom) return;
  ScrollUp(vt, vt.row, vt.bottom, -n);
}

void DeleteLines(VtScreen& vt, int n) {
  if (vt.row < vt.top || vt.row > vt.bottom) return;
  ScrollUp(vt, vt.row, vt.bottom, n);
}

void InsertChars(VtScreen& vt, int n) {
  for (int k = 0; k < n; ++k) {
    // Runs from the right edge so that no cell is overwritten before it is copied; the last cell
    // drops off each round.
    for (int c = vt.cols - 1; c > vt.col; --c) vt.At(vt.row, c) = vt.At(vt.row, c - 1);
    vt.At(vt.row, vt.col) = Blank(vt);
  }
}

bool Move(VtScreen& vt, const std::vector<int>& p, char final) {
  int n = Param(p, 0, 1);
  switch (final) {
    case 'H':
      vt.row = n - 1, vt.col = Param(p, 1, 1) - 1;
      break;
    case 'G':
      vt.col = n - 1;
      break;
    case 'd':
      vt.row = n - 1;
      break;
    case 'C':
      vt.col += n;
      break;
    case 'D':
      vt.col -= n;
      break;
    case 'A':
      vt.row -= n;
      break;
    case 'B':
      vt.row += n;
      break;
    default:
      return false;
  }
  ClampCursor(vt);
  return true;
}

void SetRegion(VtScreen& vt, const std::vector<int>& p) {
  vt.top = Param(p, 0, 1) - 1, vt.bottom = Param(p, 1, vt.rows) - 1;
  vt.row = vt.col = 0;
  vt.wrapPending = false;
}

void EraseBelow(VtScreen& vt) {
  EraseCells(vt, vt.row, vt.col, vt.cols);
  for (int r = vt.row + 1; r < vt.rows; ++r) EraseCells(vt, r, 0, vt.cols);
}

bool Edit(VtScreen& vt, const std::vector<int>& p, char final) {
  int n = Param(p, 0, 1);
  switch (final) {
    case 'r':
      SetRegion(vt, p);
      break;
    case 'S':
      ScrollUp(vt, vt.top, vt.bottom, n);
      break;
    case 'T':
      ScrollUp(vt, vt.top, vt.bottom, -n);
      break;
    case 'L':
      InsertLines(vt, n);
      break;
    case 'M':
      DeleteLines(vt, n);
      break;
    case '@':
      InsertChars(vt, n);
      break;
    case 'K':
      vt.wrapPending = false, EraseCells(vt, vt.row, vt.col, vt.cols);
      break;
    case 'X':
      EraseCells(vt, vt.row, vt.col, std::min(vt.cols, vt.col + n));
      break;
    case 'J':
      EraseBelow(vt);
      break;
    default:
      return false;
  }
  return true;
}

void Csi(VtScreen& vt, bool priv, const std::vector<int>& p, char final) {
  // Move and Edit return false for a final byte they do not handle, which passes it on.
  if (Move(vt, p, final) || Edit(vt, p, final)) return;
  if (final == 'm') return Sgr(vt, p);
  if (final == 'h' || final == 'l') return Modes(vt, priv, p, final == 'h');
  vt.unknown.push_back(std::string("CSI ") + final);
}

// The length of a UTF-8 sequence from its first byte.
int Utf8Length(unsigned char b) {
  if (b < 0xC0) return 1;
  if (b < 0xE0) return 2;
  if (b < 0xF0) return 3;
  return 4;
}

std::size_t Escape(VtScreen& vt, std::string_view s, std::size_t i) {
  if (i + 1 >= s.size()) return s.size();
  char c = s[i + 1];
  if (c == 'M') return ReverseIndex(vt), i + 2;
  if (c == '(' || c == ')') return i + 3;  // character set designations
  if (c != '[') return vt.unknown.push_back(std::string("ESC ") + c), i + 2;
  std::size_t j = i + 2;
  bool priv = j < s.size() && s[j] == '?';
  if (priv) ++j;
  std::vector<int> params;
  // -1 marks a parameter without digits, so "5;" gives 5 and -1, while no parameters at all leave
  // the list empty.
  int value = -1;
  for (; j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';'); ++j) {
    if (s[j] == ';') {
      params.push_back(value);
      value = -1;
    } else {
      value = (value < 0 ? 0 : value * 10) + (s[j] - '0');
    }
  }
  if (value >= 0 || !params.empty()) params.push_back(value);
  if (j < s.size()) Csi(vt, priv, params, s[j]);
  // If the text ends before the final byte, nothing is run and the index lies past the end, which
  // stops Feed.
  return j + 1;
}

}  // namespace

VtScreen::VtScreen(int rows_, int cols_, bool am_, bool xenl_)
    : rows(rows_),
      cols(cols_),
      am(am_),
      xenl(xenl_),
      cells(static_cast<std::size_t>(rows_ * cols_)),
      bottom(rows_ - 1) {}

VtCell& VtScreen::At(int r, int c) {
  return cells[static_cast<std::size_t>(r * cols + c)];
}

const VtCell& VtScreen::At(int r, int c) const {
  return cells[static_cast<std::size_t>(r * cols + c)];
}

void Feed(VtScreen& vt, std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b == 0x1B) {
      i = Escape(vt, s, i);
    } else if (b == '\r') {
      vt.col = 0, vt.wrapPending = false, ++i;
    } else if (b == '\n') {
      LineFeed(vt), ++i;
    } else if (b == '\b') {
      vt.col = std::max(vt.col - 1, 0), vt.wrapPending = false, ++i;
    } else if (b == 0x0E || b == 0x0F) {
      vt.shifted = b == 0x0E, ++i;
    } else if (b < 0x20) {
      vt.unknown.push_back("control " + std::to_string(b)), ++i;
    } else {
      std::size_t n = static_cast<std::size_t>(Utf8Length(b));
      // substr cuts a sequence short at the end of the input instead of reading past it.
      Put(vt, std::string(s.substr(i, n)));
      i += n;
    }
  }
}

}  // namespace tome
