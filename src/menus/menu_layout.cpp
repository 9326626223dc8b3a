// The section menu's layout arithmetic; every division drops its remainder.
#include "menus/menu_layout.h"
#include "console/keycodes.h"

#include <algorithm>

namespace tome {

namespace {

using namespace key;

MenuLayout OneColumn(int n, int w) {
  MenuLayout m;
  m.columns = 1;
  m.A = 41 - w / 2;
  // Ten entries give 14 - 5 = 9 and fill rows 10 to 19; sixteen give 14 - 8 + 1 = 7 and fill rows
  // 8 to 23.
  m.T = 14 - n / 2 - (n < 7 ? 1 : 0) + (n == 16 ? 1 : 0);
  return m;
}

MenuLayout TwoColumns(int n, int w) {
  MenuLayout m;
  m.columns = 2;
  m.r = (n + 1) / 2;
  m.A = 21 - w / 2;
  m.C = 61 - w / 2;
  m.T = 14 - m.r / 2 + (n > 30 ? 1 : 0);
  return m;
}

MenuLayout ThreeColumns(int n, int w) {
  MenuLayout m;
  m.columns = 3;
  // The left column takes a third, rounded up, and the middle one the larger half of the rest: 35
  // entries give j = 12, q = 23 and k = 12 + 11 + 1 = 24, so the columns hold 12, 12 and 11.
  m.j = n / 3 + (n % 3 != 0 ? 1 : 0);
  const int q = n - m.j;
  m.k = m.j + q / 2 + q % 2;
  m.A = 17 - w / 2;
  m.B = 41 - w / 2;
  m.C = 65 - w / 2;
  m.T = 14 - m.j / 2;
  return m;
}

// With two columns both arrows change sides on the same row, and a missing partner becomes the
// last entry: of 17 entries with r = 9, entry 9 goes to min(18, 17) = 17.
int Sideways(const MenuLayout& m, int n, int i, bool left) {
  if (m.columns == 1) return i;
  if (m.columns == 2) return i > m.r ? i - m.r : std::min(i + m.r, n);
  if (left) return i > m.k ? i - m.k + m.j : i > m.j ? i - m.j : std::min(i + m.k, n);
  return i > m.k ? i - m.k : i > m.j ? std::min(i - m.j + m.k, n) : i + m.j;
}

}  // namespace

MenuLayout ComputeMenuLayout(int n, int w) {
  if (n <= 16) return OneColumn(n, w);
  if (n <= 32) return TwoColumns(n, w);
  return ThreeColumns(n, w);
}

void FitMenuLayout(MenuLayout& m, int n, int rows) {
  const int tallest = m.columns == 1 ? n : m.columns == 2 ? m.r : m.j;
  // On 25 rows a tallest column of 18 limits T to 25 - 1 - 18 = 6, so its last entry lands on row
  // 24. The floor of 1 wins over that limit and keeps row 1 free of entries.
  m.T = std::max(1, std::min(m.T, rows - 1 - tallest));
}

int EntryColumn(const MenuLayout& m, int i) {
  if (m.columns == 2) return i <= m.r ? m.A : m.C;
  if (m.columns == 3) return i <= m.j ? m.A : i <= m.k ? m.B : m.C;
  return m.A;
}

int EntryRow(const MenuLayout& m, int i) {
  if (m.columns == 2) return m.T + (i <= m.r ? i : i - m.r);
  if (m.columns == 3) return m.T + (i <= m.j ? i : i <= m.k ? i - m.j : i - m.k);
  return m.T + i;
}

int MoveSelection(const MenuLayout& m, int n, int selection, Byte scan) {
  switch (scan) {
    case kUp:
      return selection == 1 ? n : selection - 1;
    case kDown:
      return selection == n ? 1 : selection + 1;
    case kHome:
      return 1;
    case kEnd:
      return n;
    case kLeft:
    case kRight:
      return Sideways(m, n, selection, scan == kLeft);
    default:
      return selection;
  }
}

}  // namespace tome
