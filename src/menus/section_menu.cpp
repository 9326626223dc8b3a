// The section menu: its screen, its keys and its quit question.
#include "menus/section_menu.h"

#include <optional>

#include "console/keycodes.h"

#include "viewer/bars.h"
#include "viewer/modal.h"
#include "viewer/page.h"
#include "viewer/view.h"

namespace tome {

namespace {

using key::kEnter;
using key::kEsc;
// With edges of 20 and 19 characters the band fills 20 + 41 + 19 = 80 columns.
constexpr int kBandMiddle = 41;
constexpr const char* kMenuHint =
    " Select with arrow keys, Enter to accept, <C>ancel, Escape or \"Q\" to quit ";

// What ended a round of the key loop.
enum class MenuStep { Accepted, Cancelled, Quit, Redraw, Stopped };

int Rows(const Viewer& r) {
  return ScreenRows(r);
}

// The menu's 80 columns stand in the middle of a wider screen; a screen the
// document paints stands where the page does, at the left.
int Shift(const Viewer& r) {
  // With 40 extra columns everything moves right by 20. Drawing and EntryAt both add this shift,
  // so clicks match what is shown.
  return Header(r).MenuScreen != 0 ? 0 : ExtraCols(r) / 2;
}

Byte Normal(const MenuColours& k) {
  return MakeAttr(k.fg, k.bg);
}

void DrawEntry(Viewer& r, const MenuLayout& m, int i, Byte attr) {
  WriteAt(r.console, EntryColumn(m, i) + Shift(r), EntryRow(m, i), attr, SectionTitle(r, i));
}

// The band takes two rows more than there are headings: three headings fill rows 2 to 4, between
// row 1 of upper half blocks (223) and row 5 of lower half blocks (220).
void DrawBand(Viewer& r, const MenuColours& k) {
  const int h = Header(r).MenuHeadingCount;
  const Byte style = r.settings.MenuStyle;
  const std::string left = MenuEdge(style, true), right = MenuEdge(style, false);
  for (int row = 1; row <= h + 2; ++row) {
    const Byte middle = row == 1 ? 223 : row == h + 2 ? 220 : ' ';
    const int x = Shift(r);
    WriteAt(r.console, 1 + x, row, Normal(k), left + FillString(middle, kBandMiddle) + right);
    if (row > 1 && row <= h + 1) {
      WriteCentredFgBg(r.console, 1 + x, kScreenCols + x, row, 14, k.bg,
                       HeadingLineAt(Header(r), row - 1));
    }
  }
}

// The document lines stored after the last one paint the whole screen.
void DrawCustomScreen(Viewer& r) {
  const Byte hscroll = r.view.HScroll;
  // The menu screen is drawn unscrolled; the page's own scroll position is put back afterwards.
  r.view.HScroll = 0;
  const int count = LineCount(r);
  for (int row = 1; row <= Header(r).MenuScreenLines && row <= Rows(r); ++row) {
    DrawLine(r, static_cast<LineNo>(count + row), row, {}, PastEnd::Drawn);
  }
  r.view.HScroll = hscroll;
}

void DrawMenuScreen(Viewer& r, const MenuState& s, const MenuColours& k, const MenuLayout& m) {
  const bool custom = Header(r).MenuScreen != 0;
  if (custom) {
    DrawCustomScreen(r);
  } else {
    DrawBox(r.console, 1, 1, ScreenCols(r), Rows(r), k.fg, k.bg, 1);
    if (Header(r).MenuHeadingCount > 0) DrawBand(r, k);
  }
  for (int i = 1; i <= Header(r).SectionTitleCount; ++i) DrawEntry(r, m, i, Normal(k));
  // Drawn after the loop, because the loop paints each entry, the selected one included, in the
  // normal colours.
  DrawEntry(r, m, s.MenuSelection, k.highlight);
  r.console.CurrentAttr = Normal(k);
  const int x = Shift(r);
  if (!custom) WriteCentred(r, 1 + x, kScreenCols + x, Rows(r), Normal(k), kMenuHint);
}

void ClearMenu(Viewer& r, const MenuColours& k) {
  FillRect(r.console, 1, 1, ScreenCols(r), Rows(r), k.fg, k.bg, ' ');
}

// The menu's whole screen afresh, as a resize needs it.
void RedrawMenu(Viewer& r, const MenuState& s, const MenuColours& k, const MenuLayout& m) {
  ClearMenu(r, k);
  DrawMenuScreen(r, s, k, m);
}

int QuitBoxRow(const Viewer& r) {
  // On 25 rows with fewer than three headings this is 12 - 1 = 11: the box covers rows 10 to 16
  // and its question stands on row 13. With three or more headings it all sits one row lower.
  return Rows(r) / 2 - (Header(r).MenuHeadingCount < 3 ? 1 : 0);
}

void ClearQuitBox(Viewer& r, const MenuColours& k) {
  const int p = QuitBoxRow(r), x = Shift(r);
  FillRect(r.console, 21 + x, p - 1, 61 + x, p + 5, k.fg, k.bg, ' ');
}

void DrawQuitBox(Viewer& r, const MenuColours& k) {
  ClearQuitBox(r, k);
  const int p = QuitBoxRow(r), x = Shift(r);
  DrawBox(r.console, 21 + x, p - 1, 61 + x, p + 5, k.fg, k.bg, 2);
  WriteAt(r.console, 35 + x, p + 2, Normal(k), "Quit ? (Y/N)");
}

// "Quit ? (Y/N)" in a double frame: Quit on yes, Redraw on no.
MenuStep ConfirmQuit(Viewer& r, const MenuState& s, const MenuColours& k, const MenuLayout& m) {
  DrawQuitBox(r, k);
  const DrawScope box(r.console, [&] {
    DrawEntry(r, m, s.MenuSelection, Normal(k));  // unmarked, as the key that asked left it
    DrawQuitBox(r, k);
  });
  const Key answer = AwaitLetter(r.console, "\x1bNQY");
  if (answer.stops()) return MenuStep::Stopped;
  if (answer.code == 'Q' || answer.code == 'Y') return MenuStep::Quit;
  // N and Esc both mean no. The next round draws the menu without clearing the screen first, so
  // the box has to be wiped here.
  ClearQuitBox(r, k);
  return MenuStep::Redraw;
}

// The plain keys that end the key loop.
bool EndingKey(Byte key) {
  return key == kEnter || key == kEsc || key == 'C' || key == 'Q';
}

MenuStep PlainKey(Viewer& r, MenuState& s, const MenuColours& k, const MenuLayout& m, Byte key) {
  switch (key) {
    case kEnter:
      return MenuStep::Accepted;
    case 'C':
      return MenuStep::Cancelled;
    case 'Q':
      return MenuStep::Quit;
    // MenuKeys lets only EndingKey's four keys through, so this is Esc. Esc asks before quitting,
    // while Q quits at once.
    default:
      return ConfirmQuit(r, s, k, m);
  }
}

// The entry whose title is under the cell; 0 when none is.
int EntryAt(const Viewer& r, const MenuLayout& m, int col, int row) {
  const int width = r.settings.SectionTitleWidth;
  for (int i = 1; i <= Header(r).SectionTitleCount; ++i) {
    const int left = EntryColumn(m, i) + Shift(r);
    // The whole title width counts, even beyond a shorter title's text: from column 5 with width
    // 22, columns 5 to 26 match.
    if (EntryRow(m, i) == row && col >= left && col < left + width) return i;
  }
  return 0;
}

// A click on a title chooses it.
std::optional<MenuStep> MouseKey(Viewer& r, MenuState& s, const MenuLayout& m,
                                 const MouseReport& mouse) {
  const int entry =
      mouse.button == MouseReport::Button::Left ? EntryAt(r, m, mouse.col, mouse.row) : 0;
  // Other buttons and clicks beside the titles leave the selection alone, and the key loop goes
  // on.
  if (entry == 0) return std::nullopt;
  s.MenuSelection = static_cast<Byte>(entry);
  return MenuStep::Accepted;
}

MenuStep MenuKeys(Viewer& r, MenuState& s, const MenuColours& k, const MenuLayout& m) {
  const int n = Header(r).SectionTitleCount;
  // Lives as long as the key loop and holds the menu state by reference, so a redraw marks the
  // entry selected at that moment.
  const DrawScope menu(
      r.console, [&] { RedrawMenu(r, s, k, m); }, DrawScope::Covers::Whole);
  for (;;) {
    // The wheel moves the selection as Up and Down do.
    const Key key = WheelAsArrow(FoldKey(WaitKeyOrMouse(r.console)));
    if (key.stops()) return MenuStep::Stopped;
    // The mark comes off before the key is handled, since the key may change the selection and the
    // old entry would stay highlighted. Each key that keeps the loop going reaches the DrawEntry
    // at its end, which marks the current entry again, moved or not.
    DrawEntry(r, m, s.MenuSelection, Normal(k));
    if (key.plain() && EndingKey(key.code)) return PlainKey(r, s, k, m, key.code);
    if (key.kind == Key::Kind::Mouse) {
      if (const auto step = MouseKey(r, s, m, key.mouse)) return *step;
    }
    if (key.extended()) {
      s.MenuSelection = static_cast<Byte>(MoveSelection(m, n, s.MenuSelection, key.code));
    }
    DrawEntry(r, m, s.MenuSelection, k.highlight);
  }
}

}  // namespace

MenuLayout LayOutMenu(Viewer& r) {
  const int n = Header(r).SectionTitleCount;
  // A reference: narrowing the titles below changes the settings, which EntryAt reads for its
  // click widths.
  Byte& width = r.settings.SectionTitleWidth;
  MenuLayout m = ComputeMenuLayout(n, width);
  FitMenuLayout(m, n, Rows(r));
  // Once cut, the width is 22 and later calls return here, so the titles are shortened only once.
  if (m.columns < 3 || width <= kThreeColumnWidth) return m;
  for (int i = 1; i <= n && i <= static_cast<int>(kMaxTitledSections); ++i) {
    PString<40>& title = r.settings.SectionTitles[i - 1];
    // This shortens the stored title itself, so the cut lasts after the menu closes: a title of 30
    // characters keeps its first 22.
    if (title.len > kThreeColumnWidth) title.len = kThreeColumnWidth;
  }
  width = kThreeColumnWidth;
  // The first layout was made for the wider titles, so the columns are worked out again, and the
  // rows fitted again after that.
  m = ComputeMenuLayout(n, kThreeColumnWidth);
  FitMenuLayout(m, n, Rows(r));
  return m;
}

MenuResult RunSectionMenu(Viewer& r, MenuState& s, const MenuColours& k) {
  MenuStep step = MenuStep::Redraw;
  // Only a refused quit question gives Redraw. Each round lays the menu out anew for the current
  // number of rows and keeps the selection in s.
  while (step == MenuStep::Redraw) {
    const MenuLayout m = LayOutMenu(r);
    DrawMenuScreen(r, s, k, m);
    step = MenuKeys(r, s, k, m);
  }
  if (step == MenuStep::Stopped) return MenuResult::Stopped;
  CursorOff(r.console);
  if (step == MenuStep::Quit) return MenuResult::Quit;
  return step == MenuStep::Accepted ? MenuResult::Accepted : MenuResult::Cancelled;
}

void ShowSectionMenu(Viewer& r, MenuState& s) {
  const MenuColours k = ChooseMenuColours(r);
  // RunSectionMenu draws over what is there, so the page is cleared away first.
  ClearMenu(r, k);
  const MenuResult result = RunSectionMenu(r, s, k);
  // A stop leaves at once, without touching the view or drawing the page.
  if (result == MenuResult::Stopped) return;
  if (result == MenuResult::Quit) return RequestExit(r, 0);
  if (result == MenuResult::Accepted) {
    // Cancelling skips this and returns to the page with the top line as it was.
    r.view.TopLine = SectionStart(r.doc, s.MenuSelection);
  }
  UpdateMarkedBlock(r);
  ReturnToPage(r);
}

}  // namespace tome
