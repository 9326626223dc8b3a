// The section menu: the document's table of contents, from which the page
// moves to a section, and a way to leave the program.
#pragma once

#include "menus/menu_layout.h"
#include "menus/menu_state.h"
#include "viewer/reader.h"

namespace tome {

// The menu's colours for one opening.
struct MenuColours {
  Byte fg = 15, bg = 0;   // entries and background
  Byte highlight = 0x70;  // the current entry
};

enum class MenuResult { Accepted, Cancelled, Quit, Stopped };

// Opens the menu, moves the page to the section accepted and redraws; a
// confirmed quit requests the exit instead.
void ShowSectionMenu(Viewer& r, MenuState& s);
// Switches bright backgrounds on and picks the colours (may reset MenuStyle).
MenuColours ChooseMenuColours(Viewer& r);
// Lays out, draws and runs the keys until Enter, C, a quit or a stop.
MenuResult RunSectionMenu(Viewer& r, MenuState& s, const MenuColours& k);
// The layout for the titles, cutting them to 22 characters for three columns.
MenuLayout LayOutMenu(Viewer& r);
// The ornament at the left or the right end of a band row.
std::string MenuEdge(Byte menuStyle, bool left);

}  // namespace tome
