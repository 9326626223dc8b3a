// The section menu: layouts, key movements, colours and ornaments, the
// 22-character cut, the custom screen and the quit question.
#include <gtest/gtest.h>

#include "menus/menu_layout.h"
#include "menus/section_menu.h"
#include "support/case_name.h"
#include "support/start_support.h"

namespace tome::test {
namespace {

using key::kDown, key::kEnd, key::kEnter, key::kEsc, key::kF1, key::kHome, key::kLeft, key::kRight,
    key::kUp;

// A screen cell, with column and row counted from 1; the comparison lets EXPECT_EQ take whole
// places.
struct Place {
  int col, row;
  bool operator==(const Place&) const = default;
};

Place At(const MenuLayout& m, int i) {
  return {EntryColumn(m, i), EntryRow(m, i)};
}

struct LayoutCase {
  const char* name;
  // The number of entries and the title width, as ComputeMenuLayout takes them.
  int n, w;
  int columns;
  std::vector<std::pair<int, Place>> places;  // entry, where it stands
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, EntriesStandWhereExpected) {
  const MenuLayout m = ComputeMenuLayout(GetParam().n, GetParam().w);
  EXPECT_EQ(m.columns, GetParam().columns);
  for (const auto& [i, place] : GetParam().places) EXPECT_EQ(At(m, i), place) << "entry " << i;
}

// Titles are centred in their column: one column of width 10 starts at (80 - 10) / 2 + 1 = 36, two
// start at 16 and 56, half a screen apart, and three stand 24 apart. Entries run down each column,
// the earlier columns taking the remainder: 17 split into 9 and 8, 40 into 14, 13 and 13. Sixteen
// and Seventeen lie on either side of the step from one column to two.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        LayoutCase{"Two", 2, 10, 1, {{1, {36, 13}}, {2, {36, 14}}}},
        LayoutCase{"Ten", 10, 24, 1, {{1, {29, 10}}, {10, {29, 19}}}},
        LayoutCase{"Sixteen", 16, 10, 1, {{1, {36, 8}}, {16, {36, 23}}}},
        LayoutCase{
            "Seventeen", 17, 10, 2, {{1, {16, 11}}, {9, {16, 19}}, {10, {56, 11}}, {17, {56, 18}}}},
        LayoutCase{
            "Twenty", 20, 30, 2, {{1, {6, 10}}, {10, {6, 19}}, {11, {46, 10}}, {20, {46, 19}}}},
        LayoutCase{"ThirtyOne", 31, 10, 2, {{1, {16, 8}}, {16, {16, 23}}, {17, {56, 8}}}},
        LayoutCase{"Forty",
                   40,
                   20,
                   3,
                   {{1, {7, 8}},
                    {14, {7, 21}},
                    {15, {31, 8}},
                    {27, {31, 20}},
                    {28, {55, 8}},
                    {40, {55, 20}}}},
        LayoutCase{"ThirtyFour",
                   34,
                   20,
                   3,
                   {{12, {7, 20}}, {13, {31, 9}}, {23, {31, 19}}, {24, {55, 9}}}}),
    [](const auto& param) { return std::string(param.param.name); });

// From entry from of n, the extended key with this scan code must select entry to.
struct MoveCase {
  int n, from;
  Byte key;
  int to;
};

class Movement : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Movement, SelectionAfterTheKey) {
  const MenuLayout m = ComputeMenuLayout(GetParam().n, 10);
  EXPECT_EQ(MoveSelection(m, GetParam().n, GetParam().from, GetParam().key), GetParam().to);
}

// Up and Down go round the ends of the whole list, and Left and Right do nothing with one column.
// With several, they keep the row where they can: from 3 of 17, Right gives 3 + 9 = 12. Row 9 is
// missing from the second column, so 9 goes to the last entry, 17. With 34, Right from 12 passes
// over the shorter second column to 24, while Left from 12 goes round to 34. A key that doesn't
// move, such as F1, leaves the selection alone.
INSTANTIATE_TEST_SUITE_P(Keys, Movement,
                         ::testing::Values(MoveCase{10, 1, kUp, 10}, MoveCase{10, 10, kDown, 1},
                                           MoveCase{10, 4, kUp, 3}, MoveCase{10, 4, kHome, 1},
                                           MoveCase{10, 4, kEnd, 10}, MoveCase{10, 4, kLeft, 4},
                                           MoveCase{10, 4, kRight, 4},
                                           // Two columns of 9 and 8.
                                           MoveCase{17, 3, kRight, 12}, MoveCase{17, 12, kLeft, 3},
                                           MoveCase{17, 9, kRight, 17}, MoveCase{17, 9, kLeft, 17},
                                           MoveCase{17, 17, kDown, 1},
                                           // Three columns of 12, 11 and 11: j 12, k 23.
                                           MoveCase{34, 12, kRight, 24}, MoveCase{34, 1, kLeft, 24},
                                           MoveCase{34, 13, kRight, 24}, MoveCase{34, 13, kLeft, 1},
                                           MoveCase{34, 24, kRight, 1}, MoveCase{34, 24, kLeft, 13},
                                           MoveCase{34, 23, kRight, 34},
                                           MoveCase{34, 12, kLeft, 34}, MoveCase{34, 5, kF1, 5}),
                         [](const auto& p) {
                           const MoveCase& c = p.param;
                           return CaseName(p.index, std::to_string(c.n) + " entries from " +
                                                        std::to_string(c.from) + " key " +
                                                        std::to_string(c.key));
                         });

// A document with n titled sections of the given width.
struct MenuSession : Session {
  explicit MenuSession(int n, int width = 10, int rows = 25, bool colour = true)
      : Session(rows, colour) {
    doc.AddNumberedLines(400);
    for (int i = 1; i <= n; ++i) {
      std::string title = "Title " + std::to_string(i);
      // Every title gets exactly the asked width, filled up with x, so a cut or a wrong column
      // shows in the drawn text.
      title.resize(static_cast<std::size_t>(width), 'x');
      doc.AddTitledSection(title, static_cast<Word>(i * 5));
    }
  }
  // Start-up opens the menu: the keys, then Enter unless they end it.
  Reader& StartWithKeys(std::initializer_list<Key> keys) {
    // The menu runs inside Start, so its keys have to be queued before the call.
    for (Key k : keys) backend.Push(k);
    return Start();
  }
};

TEST(SectionMenu, EnterMovesThePageToTheSection) {
  MenuSession s(5);
  Reader& r = s.StartWithKeys({Extended(kDown), Extended(kDown), Plain(kEnter)});
  EXPECT_EQ(r.menu.MenuSelection, 3);
  EXPECT_EQ(r.view.TopLine, 15);
  EXPECT_EQ(s.Row(2).substr(0, 7), "Line 15");
  EXPECT_EQ(s.Row(25).substr(0, 4), " L: ");
}

TEST(SectionMenu, CancelAtStartUpLeavesLineOne) {
  MenuSession s(5);
  Reader& r = s.StartWithKeys({Extended(kDown), Plain('c')});
  EXPECT_EQ(r.view.TopLine, 1);
  EXPECT_EQ(r.menu.MenuSelection, 2);  // kept for the next opening
  EXPECT_FALSE(ExitRequested(r));
}

TEST(SectionMenu, QQuitsWithoutAsking) {
  MenuSession s(5);
  Reader& r = s.StartWithKeys({Plain('q')});
  EXPECT_TRUE(ExitRequested(r));
  EXPECT_EQ(r.exitCode, 0);
}

TEST(SectionMenu, StandardScreen) {
  MenuSession s(5);
  s.backend.PushKey(kEnter);
  Reader& r = s.Start();
  (void)r;
  // As shown while the key was awaited: entries in column 36, rows 12..16.
  EXPECT_EQ(s.backend.ShownRow(-1, 12).substr(35, 10), "Title 1xxx");
  EXPECT_EQ(s.backend.ShownRow(-1, 16).substr(35, 10), "Title 5xxx");
  // Strings count from 0 and columns from 1, so index 35 is column 36, the first cell of the
  // titles.
  EXPECT_EQ(s.backend.ShownAttrs(-1, 12)[35], '\x70');  // the highlight of colour style 1
  EXPECT_EQ(s.backend.ShownAttrs(-1, 13)[35], '\x1F');
  EXPECT_EQ(s.backend.ShownRow(-1, 1)[0], '\xDA');
  // The hint's 74 characters are centred on the bottom row, with three cells left on each side.
  EXPECT_EQ(s.backend.ShownRow(-1, 25).substr(3, 74),
            " Select with arrow keys, Enter to accept, <C>ancel, Escape or \"Q\" to quit ");
}

// The most titles the format holds, on the smallest screen accepted: every
// title on a row of its own inside the frame, none on the last row.
TEST(SectionMenu, EveryTitleFitsAtEverySizeAccepted) {
  for (int n : {55, 56}) {
    for (int rows : {24, 25}) {
      for (int headings : {0, 3}) {
        MenuSession s(n, 10, rows);
        // Headings take rows at the top, which makes the tightest case 56 titles under three
        // headings on 24 rows.
        for (int h = 0; h < headings; ++h) s.doc.AddHeading("Heading");
        s.backend.PushKey('\r');
        Reader& r = s.Start();
        // Taken after Start, so that it rests on the same document and screen size as the menu
        // just drawn.
        const MenuLayout m = LayOutMenu(r);
        for (int i = 1; i <= n; ++i) {
          const int row = EntryRow(m, i), col = EntryColumn(m, i);
          // These two stop the test at once, because the row is used to fetch the drawn text
          // below.
          ASSERT_GE(row, 2) << n << " titles, " << rows << " rows, entry " << i;
          ASSERT_LE(row, rows - 1) << n << " titles, " << rows << " rows, entry " << i;
          std::string want = "Title " + std::to_string(i);
          want.resize(10, 'x');
          EXPECT_EQ(s.backend.ShownRow(-1, row).substr(col - 1, 10), want) << "entry " << i;
        }
      }
    }
  }
}

TEST(SectionMenu, HeadingBandWithGradient) {
  MenuSession s(3);
  s.doc.AddHeading("The Heading");
  s.doc.AddHeading("Second");
  s.backend.PushKey(kEnter);
  s.Start();
  // The left gradient is 20 cells and the right one 19; with the 41 between them they fill the 80
  // columns.
  const std::string gradientLeft =
      std::string(11, '\xB0') + std::string(5, '\xB1') + std::string(3, '\xB2') + "\xDB";
  const std::string gradientRight =
      "\xDB" + std::string(3, '\xB2') + std::string(5, '\xB1') + std::string(10, '\xB0');
  EXPECT_EQ(s.backend.ShownRow(-1, 1), gradientLeft + std::string(41, '\xDF') + gradientRight);
  // Each heading is centred on its own: 11 characters start at index (80 - 11) / 2 = 34, and 6
  // start at 37.
  EXPECT_EQ(s.backend.ShownRow(-1, 2).substr(34, 11), "The Heading");
  EXPECT_EQ(s.backend.ShownAttrs(-1, 2)[34], '\x1E');
  EXPECT_EQ(s.backend.ShownRow(-1, 3).substr(37, 6), "Second");
  // The band's lower edge follows the last heading, here on row 4 with two of them.
  EXPECT_EQ(s.backend.ShownRow(-1, 4), gradientLeft + std::string(41, '\xDC') + gradientRight);
}

TEST(SectionMenu, StyleAbove50IsResetToOneOnColour) {
  MenuSession s(3);
  // Any style above 50 would do; it must be in the header before Start, which settles the style
  // the reader uses.
  s.doc.header->MenuStyle = 57;
  s.doc.AddHeading("H");
  s.backend.PushKey(kEnter);
  Reader& r = s.Start();
  EXPECT_EQ(r.settings.MenuStyle, 1);
  EXPECT_EQ(s.backend.ShownRow(-1, 1).substr(0, 1), "\xB0");
  EXPECT_EQ(s.backend.ShownAttrs(-1, 5)[1], '\x1F');
}

TEST(SectionMenu, MonochromeKeepsTheStyleAndDrawsSolidEdges) {
  // The last argument makes the screen monochrome; there the style stays 57 and the colours come
  // out as 0x0F and 0x70.
  MenuSession s(3, 10, 25, false);
  s.doc.header->MenuStyle = 57;
  s.doc.AddHeading("H");
  s.backend.PushKey(kEnter);
  Reader& r = s.Start();
  EXPECT_EQ(r.settings.MenuStyle, 57);
  // The edges keep their widths of 20 and 19 cells but are solid blocks, with no gradient.
  EXPECT_EQ(s.backend.ShownRow(-1, 1),
            std::string(20, '\xDB') + std::string(41, '\xDF') + std::string(19, '\xDB'));
  EXPECT_EQ(s.backend.ShownAttrs(-1, 5)[1], '\x0F');
  EXPECT_EQ(s.backend.ShownAttrs(-1, 13)[35], '\x70');
}

struct StyleCase {
  Byte style;
  Byte normal, highlight;
  // The character in the top left cell, where the heading band's edge begins.
  char edge;
};

class MenuStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(MenuStyles, ColoursAndOrnament) {
  MenuSession s(3);
  s.doc.header->MenuStyle = GetParam().style;
  // Without a heading there is no band, and the top left cell would hold the frame's corner
  // instead.
  s.doc.AddHeading("H");
  s.backend.PushKey(kEnter);
  s.Start();
  // Row 10 lies above the three entries, so its second cell has the menu's plain colour; entry 1
  // is on row 13 and starts highlighted. The casts are needed because attributes come back as
  // char, which may be signed.
  EXPECT_EQ(s.backend.ShownAttrs(-1, 10)[1], static_cast<char>(GetParam().normal));
  EXPECT_EQ(s.backend.ShownAttrs(-1, 13)[35], static_cast<char>(GetParam().highlight));
  EXPECT_EQ(s.backend.ShownRow(-1, 1)[0], GetParam().edge);
}

// The styles chosen cover the four characters the left edge can begin with here, 0xB0, 0xB1, 0xB2
// and 0xDB.
INSTANTIATE_TEST_SUITE_P(
    Styles, MenuStyles,
    ::testing::Values(StyleCase{2, 0x07, 0x30, '\xB0'}, StyleCase{10, 0x9F, 0xF0, '\xB0'},
                      StyleCase{14, 0x4F, 0x30, '\xB0'}, StyleCase{25, 0x2F, 0x02, '\xB1'},
                      StyleCase{39, 0x9F, 0x0F, '\xB2'}, StyleCase{50, 0x9F, 0xF0, '\xDB'}),
    [](const auto& p) { return CaseName(p.index, "style " + std::to_string(p.param.style)); });

TEST(SectionMenu, ThreeColumnsCutTitlesTo22ForGood) {
  // Forty entries need three columns, which stand 24 apart, too close for titles of 30.
  MenuSession s(40, 30);
  s.backend.PushKey(kEnter);
  Reader& r = s.Start();
  // The cut changes the reader's setting, not just the drawing, so titles are short wherever
  // SectionTitle gives them.
  EXPECT_EQ(r.settings.SectionTitleWidth, 22);
  EXPECT_EQ(SectionTitle(r, 1), "Title 1xxxxxxxxxxxxxxx");
  // A = 17 - 11: entry 1 at column 6, row 8; the next column starts right after the cut.
  EXPECT_EQ(s.backend.ShownRow(-1, 8).substr(5, 22), "Title 1xxxxxxxxxxxxxxx");
  // Entry 1 fills indexes 5 to 26, two blanks follow, and the next title starts at index 29,
  // column 30.
  EXPECT_EQ(s.backend.ShownRow(-1, 8).substr(27, 3), "  T");
  s.backend.PushKey(kEnter);
  // Opening the menu a second time must not bring the longer titles back.
  ShowSectionMenu(r, r.menu);
  EXPECT_EQ(SectionTitle(r, 40).size(), 22u);
}

TEST(SectionMenu, EscapeAsksAndDecliningRedrawsTheWholeMenu) {
  MenuSession s(8);
  // Each wait records a frame, so the five keys give five: 0 the menu, 1 after Down, 2 and 3 the
  // question awaiting x and then N, 4 the menu again. That makes asked 5 - 3 = 2, and asked - 1
  // the menu just before Escape.
  s.backend.PushExtended(kDown);
  s.backend.PushKey(kEsc);
  s.backend.PushKey('x');  // not an answer
  s.backend.PushKey('N');
  s.backend.PushKey(kEnter);
  Reader& r = s.Start();
  EXPECT_FALSE(ExitRequested(r));
  EXPECT_EQ(r.view.TopLine, 10);
  // The question in its double frame, p = 25 / 2 - 1 = 11.
  const int asked = static_cast<int>(s.backend.shown.size()) - 3;
  // With p 11 the frame runs from row 10 to row 16 and the question is on row 13 between them.
  EXPECT_EQ(s.backend.ShownRow(asked, 13).substr(34, 12), "Quit ? (Y/N)");
  EXPECT_EQ(s.backend.ShownRow(asked, 10)[20], '\xC9');
  EXPECT_EQ(s.backend.ShownRow(asked, 16)[60], '\xBC');
  // After "N" the menu is as it was before Escape.
  EXPECT_EQ(s.backend.shown[s.backend.shown.size() - 1], s.backend.shown[asked - 1]);
}

// On a wider terminal the frame spans it and what is inside (entries, the
// heading band, the hint and the quit question) stands as on 80 columns,
// moved right by half the added columns.
TEST(SectionMenu, CentredOnAWideScreen) {
  for (int w : {81, 120, 160}) {
    MenuSession s(5);
    s.backend.cols = w;
    s.doc.AddHeading("The Heading");
    s.backend.PushKey(kEsc);
    s.backend.PushKey('N');
    s.backend.PushKey(kEnter);
    s.Start();
    // Whole cells only: 81 columns move nothing, 120 move it by 20 and 160 by 40.
    const auto x = static_cast<std::size_t>((w - 80) / 2);
    const auto last = static_cast<std::size_t>(w - 1);
    // Three keys give three frames: the menu, the question and the menu again, so the question is
    // at index 1.
    const int asked = static_cast<int>(s.backend.shown.size()) - 2;  // before N
    const std::string top = s.backend.ShownRow(-1, 1), bottom = s.backend.ShownRow(-1, 25);
    EXPECT_EQ(top.size(), last + 1) << w;
    // The band's gradient moves with the contents; only the frame itself reaches the first and
    // last columns.
    EXPECT_EQ(top.substr(x, 20),
              std::string(11, '\xB0') + std::string(5, '\xB1') + std::string(3, '\xB2') + "\xDB")
        << w;
    EXPECT_EQ(s.backend.ShownRow(-1, 2).substr(34 + x, 11), "The Heading") << w;
    EXPECT_EQ(s.backend.ShownRow(-1, 12).substr(35 + x, 10), "Title 1xxx") << w;
    EXPECT_EQ(s.backend.ShownAttrs(-1, 12)[35 + x], '\x70') << w;
    EXPECT_EQ(s.backend.ShownRow(-1, 12)[last], '\xB3') << w;
    EXPECT_EQ(bottom[0], '\xC0') << w;
    EXPECT_EQ(bottom[last], '\xD9') << w;
    EXPECT_EQ(bottom.substr(3 + x, 8), " Select ") << w;
    EXPECT_EQ(s.backend.ShownRow(asked, 13).substr(34 + x, 12), "Quit ? (Y/N)") << w;
    EXPECT_EQ(s.backend.ShownRow(asked, 10)[20 + x], '\xC9') << w;
    EXPECT_EQ(s.backend.ShownRow(asked, 16)[60 + x], '\xBC') << w;
  }
}

TEST(SectionMenu, QuitQuestionAcceptsQAndY) {
  // One answer in lower case and one in upper; Q means yes here, just as it quits from the menu
  // itself.
  for (Byte answer : {Byte{'y'}, Byte{'Q'}}) {
    MenuSession s(3);
    Reader& r = s.StartWithKeys({Plain(kEsc), Plain(answer)});
    EXPECT_TRUE(ExitRequested(r));
  }
}

// The wheel moves as Up and Down do; a click on a title chooses it, a click
// anywhere else (a cell past the title, another button) does nothing.
TEST(SectionMenu, TheMouse) {
  MenuLayout m = ComputeMenuLayout(5, 10);
  // Rows depend on the screen's height as well, so the layout is fitted to the session's 25 rows
  // before clicks are aimed by it.
  FitMenuLayout(m, 5, 25);
  const int col4 = EntryColumn(m, 4), row4 = EntryRow(m, 4);
  const struct {
    const char* what;
    std::vector<Key> events;  // then Enter, unless they end the menu
    // Five times the section chosen: two steps down from 1 give 15, and one step up goes round to
    // section 5, so 25. Events that do nothing leave entry 1 to the Enter that follows, so 5.
    int top;
  } cases[] = {
      {"wheel down twice", {WheelDown(), WheelDown()}, 15},
      {"wheel up goes round", {WheelUp()}, 25},
      {"click on a title", {ClickAt(col4, row4)}, 20},
      {"click on its last cell", {ClickAt(col4 + 9, row4)}, 20},
      {"click past the title", {ClickAt(col4 + 10, row4)}, 5},
      {"click beside it", {ClickAt(col4 - 1, row4)}, 5},
      {"click above the first", {ClickAt(EntryColumn(m, 1), EntryRow(m, 1) - 1)}, 5},
      {"right button", {MouseAt(MouseReport::Button::Right, col4, row4)}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MenuSession s(5);
    for (const Key& k : c.events) s.backend.Push(k);
    s.backend.PushKey(kEnter);
    Reader& r = s.Start();
    EXPECT_EQ(r.view.TopLine, c.top);
    EXPECT_EQ(r.menu.MenuSelection, c.top / 5);
  }
}

// On a wider terminal the entries stand further right, and so do their cells.
TEST(SectionMenu, AClickOnAWideScreenFindsTheTitleWhereItStands) {
  MenuLayout m = ComputeMenuLayout(5, 10);
  FitMenuLayout(m, 5, 25);
  // The layout counts columns as on an 80-column screen, so the 40 cells of the shift are added by
  // hand.
  const int shift = (160 - 80) / 2, col4 = EntryColumn(m, 4), row4 = EntryRow(m, 4);
  const struct {
    int col;
    // The last case clicks where entry 4 would stand on 80 columns; on 160 that cell is empty, so
    // Enter opens section 1.
    int top;
  } cases[] = {{col4 + shift, 20}, {col4 + shift + 9, 20}, {col4, 5}};
  for (const auto& c : cases) {
    MenuSession s(5);
    s.backend.cols = 160;
    s.backend.Push(ClickAt(c.col, row4));
    s.backend.PushKey(kEnter);
    EXPECT_EQ(s.Start().view.TopLine, c.top) << c.col;
  }
}

// PgDn's code is "Q"'s and Shift-F6's "Y"'s; neither is an answer.
TEST(SectionMenu, QuitQuestionIgnoresExtendedKeys) {
  // These are the character codes of Q, Y and N, sent as scan codes of extended keys. Were the
  // first two taken for answers, the reader would quit before the plain n declines.
  for (Byte scan : {Byte{0x51}, Byte{0x59}, Byte{0x4E}}) {
    MenuSession s(3);
    Reader& r = s.StartWithKeys({Plain(kEsc), Extended(scan), Plain('n'), Plain('\r')});
    EXPECT_FALSE(ExitRequested(r)) << int(scan);
  }
}

TEST(SectionMenu, QuitQuestionSitsHigherWithFewHeadings) {
  MenuSession s(3);
  // With no heading or one, the question is on row 13 of 25; three headings put it on row 14.
  for (const char* h : {"A", "B", "C"}) s.doc.AddHeading(h);
  s.StartWithKeys({Plain(kEsc), Plain(kEsc), Plain(kEnter)});
  // The first Escape is read from the menu and the second from the question, so the question is
  // the last frame but one.
  const int asked = static_cast<int>(s.backend.shown.size()) - 2;
  EXPECT_EQ(s.backend.ShownRow(asked, 14).substr(34, 12), "Quit ? (Y/N)");
}

TEST(SectionMenu, CustomScreenUnderTheEntries) {
  MenuSession s(3);
  s.doc.AddMenuScreenLine("Custom top line");
  // One coded run: the result below is 80 cells of = in attribute 0x1E, 80 being the last byte,
  // 0x50.
  s.doc.AddMenuScreenLine(std::string("\x1B\x1E=\x50", 4));
  s.backend.PushKey(kEnter);
  Reader& r = s.Start();
  EXPECT_EQ(s.backend.ShownRow(-1, 1).substr(0, 15), "Custom top line");
  EXPECT_EQ(s.backend.ShownRow(-1, 2), std::string(80, '='));
  EXPECT_EQ(s.backend.ShownAttrs(-1, 2)[0], '\x1E');
  EXPECT_EQ(s.backend.ShownRow(-1, 13).substr(35, 10), "Title 1xxx");
  // A custom screen replaces the frame and the hint too, so the bottom row stays blank unless the
  // document fills it.
  EXPECT_EQ(s.backend.ShownRow(-1, 25), std::string(80, ' '));
  // The page never shows the menu screen's lines.
  EXPECT_EQ(LineCount(r), 400);
}

TEST(SectionMenu, ResizeRedrawsAtOnce) {
  MenuSession s(3);
  // The resize ends the first wait, so frame 0 has 25 rows, frame 1 is the redrawn menu awaiting
  // Down, and the last frame awaits Enter.
  s.backend.PushResize(40);
  s.backend.PushExtended(kDown);
  s.backend.PushKey(kEnter);
  Reader& r = s.Start();
  EXPECT_EQ(ScreenRows(r), 40);
  // Before the next key: the whole menu at 40 rows.
  ASSERT_EQ(s.backend.shown.at(1).size(), 80u * 40);
  EXPECT_EQ(s.backend.ShownRow(1, 40).substr(3, 7), " Select");
  // Entry 1 stays on row 13, as with 25 rows; only the bottom line moves down with the screen.
  EXPECT_EQ(s.backend.ShownAttrs(1, 13)[35], '\x70');  // entry 1 highlighted
  EXPECT_EQ(s.backend.ShownRow(-1, 40).substr(3, 7), " Select");
  EXPECT_EQ(s.backend.ShownAttrs(-1, 14)[35], '\x70');  // entry 2 highlighted
  // Once the menu closes, the page too uses the new height, with its bar on row 40.
  EXPECT_EQ(s.Row(40).substr(0, 4), " L: ");
}

}  // namespace
}  // namespace tome::test
