// Where the section menu puts its entries, and how the arrow keys move the
// selection in one, two or three columns.
#pragma once

#include "console/console.h"

namespace tome {

// Titles are cut to this width when the menu needs three columns.
constexpr int kThreeColumnWidth = 22;

struct MenuLayout {
  int columns = 1;  // 1, 2 or 3
  int A = 0;        // first screen column of the left column
  int B = 0;        // first screen column of the middle column (three columns)
  int C = 0;        // first screen column of the right column
  int T = 0;        // the row above the first entry
  int r = 0;        // two columns: entries in the left column
  int j = 0;        // three columns: entries in the left column
  int k = 0;        // three columns: the last entry of the middle column
};

// The layout of n entries of width w.
MenuLayout ComputeMenuLayout(int n, int w);
// Moves the entries up where the lowest would fall on the last row of a
// screen of `rows` rows (the frame and the instruction text).
void FitMenuLayout(MenuLayout& m, int n, int rows);
int EntryColumn(const MenuLayout& m, int i);
int EntryRow(const MenuLayout& m, int i);
// The entry an extended key moves the selection to (n entries).
int MoveSelection(const MenuLayout& m, int n, int selection, Byte scan);

}  // namespace tome
