// The painter's parts its files share: the tables of how each attribute and
// character byte is shown, rendition changes, cursor moves and trying one
// way of drawing against another. Not for use outside the painter.
#pragma once

#include <optional>
#include <string>

#include "console/terminal_paint.h"

namespace tome {

constexpr int kMaxRepeat = 4;  // single-step strings repeated at most this often

// A capability of the painter's expanded with its parameters; empty when
// it is absent.
using CapField = std::string TermCaps::*;
std::string Expand(const Painter& p, CapField cap, int a, int b = 0);
std::string Repeat(const std::string& s, int n);

// Fills the attribute tables for the blink setting, and the glyph tables.
void SetLooks(Painter& p, bool blinkOff);
void SetGlyphs(Painter& p);

// The cell as the painter compares it: the first attribute and character
// that are shown the same way.
Cell Canonical(const Painter& p, Cell cell);
// A blank in the default rendition: what clears, erases and scrolls leave.
bool IsBlank(const Painter& p, Cell canonical);
Cell BlankCell(const Painter& p);

// Switches the terminal to rendition `want`, in or out of the line-drawing
// set, by the shortest string found.
void SetPen(Pencil& pc, const Painter& p, Rendition want, bool acs);
void ResetPen(Pencil& pc, const Painter& p);

// Moves the cursor by the shortest string found.
void MoveTo(Pencil& pc, const Painter& p, int row, int col);
// The cursor's position is no longer known.
void Forget(Pencil& pc);

// A copy of the pencil's state with nothing written yet, to try a way out;
// Join takes a tried way (its bytes and the state they leave), Keep the
// shorter of the tried ways.
Pencil Fork(const Pencil& pc);
void Join(Pencil& pc, Pencil&& tried);
void Keep(std::optional<Pencil>& best, Pencil&& tried);

// The scroll region is kept between scrolls where the terminal has one and
// writing a row's last column cannot scroll it.
bool KeepsRegion(const Painter& p);
// The region's last row (0-based); -1 when it is not known.
int RegionBottom(const Pencil& pc, const Painter& p);
// Rows top..bottom as the scroll region, unless they are already.
void SetRegion(Pencil& pc, const Painter& p, int top, int bottom);

// A move of whole rows found by comparing the frame with what is shown (a
// page drawn one line on), sent as a scroll when that is cheaper.
void FindScroll(Painter& p, const std::vector<Cell>& want, int rows);

}  // namespace tome
