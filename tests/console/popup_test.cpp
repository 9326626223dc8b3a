// Frames, panels and popups that leave no trace when they close.
#include <string>
#include <vector>

#include "console/console_fixture.h"

namespace tome {
namespace {

// Checks that popups give back the cells and cursor they covered, and that frames, shadows and
// boxes get the right characters and colours. Most tests fill the screen with a pattern, record it
// through Take or `before`, open popups, then compare after closing or just outside the edges.
// `before` has to be copied after FillPattern and ahead of PopupOpen, because Was indexes straight
// into it. Was also counts 80 cells to a row, so the wide-screen test keeps its own copy.
class PopupTest : public ConsoleTest {
 protected:
  struct Snapshot {
    std::vector<Cell> cells;
    Byte col, row, start, end;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Take() const {
    Snapshot s{c.cells, 0, 0, 0, 0};
    ReadCursor(c, s.col, s.row, s.start, s.end);
    return s;
  }
  // The cell as it was before the popup opened.
  Cell Was(int col, int row) const {
    return before[static_cast<std::size_t>((row - 1) * 80 + col - 1)];
  }

  std::vector<Cell> before;
};

TEST_F(PopupTest, ClosingRestoresEveryCellAndTheCursor) {
  FillPattern();
  PlaceCursor(c, 33, 17);
  CursorOn(c);
  const Snapshot start = Take();
  PopupOpen(c, 10, 5, 50, 15, 15, 1, 7);
  WriteAt(c, 12, 7, 0x1F, "inside the popup");
  // Moving and hiding the cursor while the popup is open means a match afterwards can only come
  // from what was saved at opening.
  PlaceCursor(c, 12, 8);
  CursorOff(c);
  PopupClose(c);
  EXPECT_EQ(Take(), start);
  EXPECT_EQ(c.PopupDepth, 0);
  EXPECT_EQ(c.PopupStack[0], nullptr);
}

TEST_F(PopupTest, NestedPopupsCloseStepByStep) {
  FillPattern();
  const Snapshot empty = Take();
  PopupOpen(c, 5, 3, 40, 12, 0, 7, 2);
  const Snapshot one = Take();
  PlaceCursor(c, 20, 20);
  PopupOpen(c, 20, 8, 60, 20, 15, 4, 6);
  EXPECT_EQ(c.PopupDepth, 2);
  PopupClose(c);
  // Only the cells are compared, since the cursor moved to 20,20 after `one` was taken; the next
  // check covers the column the second popup saved.
  EXPECT_EQ(Take().cells, one.cells);
  EXPECT_EQ(c.cursorCol, 20);
  PopupClose(c);
  EXPECT_EQ(Take(), empty);
  PopupClose(c);  // none open
  EXPECT_EQ(Take(), empty);
  EXPECT_EQ(c.PopupDepth, 0);
}

TEST_F(PopupTest, TheCursorComesBackHiddenOrAsAnUnderline) {
  for (bool hidden : {true, false}) {
    hidden ? CursorOff(c) : CursorOn(c);
    PopupOpen(c, 10, 5, 50, 15, 15, 1, 1);
    // Flips the cursor to the opposite state, so a close that left it alone would fail: hidden
    // reads back as 0 and 0, the underline as 6 and 7.
    hidden ? CursorOn(c) : CursorOff(c);
    PopupClose(c);
    EXPECT_EQ(c.cursorStart, hidden ? 0 : 6);
    EXPECT_EQ(c.cursorEnd, hidden ? 0 : 7);
  }
}

TEST_F(PopupTest, TheInformationWindowIsAPanelWithAFrameOneColumnInside) {
  FillPattern();
  before = c.cells;
  PopupOpen(c, 8, 6, 72, 20, 14, 1, 1);
  const PopupRecord& r = *c.PopupStack[0];
  EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{8, 6, 72, 20}));
  // Columns 8 to 72 make 65 and rows 6 to 20 make 15, both ends included.
  EXPECT_EQ(r.buffer.size(), 65u * 15);
  // 65 columns less a blank margin and a corner on both sides leave 61.
  const std::string across(61, '\xC4');
  EXPECT_EQ(Text(8, 6, 65), " \xDA" + across + "\xBF ");
  EXPECT_EQ(Text(8, 13, 65), " \xB3" + std::string(61, ' ') + "\xB3 ");
  EXPECT_EQ(Text(8, 20, 65), " \xC0" + across + "\xD9 ");
  for (int row = 6; row <= 20; ++row) {
    // substr counts from 0, so 7 is column 8; 0x1E is background 1 in the high half and foreground
    // 14 in the low.
    EXPECT_EQ(RowAttrs(c, row).substr(7, 65), std::string(65, '\x1E')) << row;
    for (int col : {7, 73}) EXPECT_EQ(CellAt(c, col, row), Was(col, row));
  }
  for (int row : {5, 21}) {
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(CellAt(c, col, row), Was(col, row));
  }
}

TEST_F(PopupTest, AShadowStyleSavesAndShadesOneColumnLeftAndOneRowDown) {
  FillPattern();
  before = c.cells;
  PopupOpen(c, 10, 5, 30, 12, 15, 1, 7);
  const PopupRecord& r = *c.PopupStack[0];
  // The saved area is larger than the box asked for: left goes from 10 to 9 and bottom from 12 to
  // 13, to take in the shadow, hence 22 columns by 9 rows.
  EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{9, 5, 30, 13}));
  EXPECT_EQ(r.buffer.size(), 22u * 9);
  EXPECT_EQ(Text(11, 5, 2), "\xC9\xCD");  // style 2 under the shadow
  // A shadow keeps the character underneath and changes only the attribute; it starts one row
  // below the top.
  for (int row = 6; row <= 13; ++row) {
    EXPECT_EQ(CellAt(c, 9, row), (Cell{Was(9, row).ch, 0x03})) << row;
  }
  for (int col = 10; col <= 29; ++col) {
    EXPECT_EQ(CellAt(c, col, 13), (Cell{Was(col, 13).ch, 0x03})) << col;
  }
  // These two corners lie inside the saved area but outside the shadow, which is why they still
  // show the pattern.
  EXPECT_EQ(CellAt(c, 9, 5), Was(9, 5));
  EXPECT_EQ(CellAt(c, 30, 13), Was(30, 13));
  EXPECT_EQ(CellAt(c, 31, 6), Was(31, 6));
  PopupClose(c);
  EXPECT_EQ(c.cells, before);
}

TEST_F(PopupTest, AShadowStyleAtColumnOneIsAFrameOfThatCharacter) {
  FillPattern();
  before = c.cells;
  // With no column to the left for a shadow, style 7 is drawn as the frame character itself, and
  // the record keeps the box's own bounds.
  PopupOpen(c, 1, 5, 20, 10, 15, 1, 7);
  const PopupRecord& r = *c.PopupStack[0];
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.bottom, 10);
  EXPECT_EQ(Text(1, 5, 3), " \x07\x07");
  for (int col = 1; col <= 20; ++col) EXPECT_EQ(CellAt(c, col, 11), Was(col, 11));  // no shadow
}

TEST_F(PopupTest, AShadowOnTheLastRowIsCutAtTheScreenEdge) {
  FillPattern();
  before = c.cells;
  PopupOpen(c, 10, 20, 30, 25, 15, 1, 6);
  // Row 26 doesn't exist, so the bottom shadow is dropped while the one in column 9 still runs
  // down to row 25.
  EXPECT_EQ(CellAt(c, 9, 25).attr, 0x03);
  PopupClose(c);
  EXPECT_EQ(c.cells, before);
}

TEST_F(PopupTest, AnEleventhPopupIsRefusedAndItsCloseIsANoOp) {
  FillPattern();
  const Snapshot empty = Take();
  std::vector<Snapshot> steps;
  for (int i = 0; i < kPopupStackSize; ++i) {
    steps.push_back(Take());
    PopupOpen(c, 2 + i, 2 + i, 40 + i, 12 + i, 15, static_cast<Byte>(i % 8), 1);
  }
  const Snapshot full = Take();
  PopupOpen(c, 1, 1, 80, 25, 0, 4, 2);
  EXPECT_EQ(Take(), full);
  EXPECT_EQ(c.PopupDepth, kPopupStackSize);
  // A refused open still uses up one close, which keeps opens and closes paired in the caller;
  // PopupDepth alone can't show this, as it stays at the limit.
  PopupClose(c);  // the refused one
  EXPECT_EQ(Take(), full);
  for (int i = kPopupStackSize - 1; i >= 0; --i) {
    PopupClose(c);
    // steps[i] was taken just before popup i opened, so closing popup i has to bring it back.
    EXPECT_EQ(Take(), steps[static_cast<std::size_t>(i)]) << i;
  }
  EXPECT_EQ(Take(), empty);
}

TEST_F(PopupTest, DrawBoxStyles) {
  const struct {
    Byte style;
    std::string top, side, bottom;
  } cases[] = {
      {0, "    ", " ", "    "},
      {1, "\xDA\xC4\xC4\xBF", "\xB3", "\xC0\xC4\xC4\xD9"},
      {2, "\xC9\xCD\xCD\xBB", "\xBA", "\xC8\xCD\xCD\xBC"},
      {3, "\xD6\xC4\xC4\xB7", "\xBA", "\xD3\xC4\xC4\xBD"},
      {4, "\xD5\xCD\xCD\xB8", "\xB3", "\xD4\xCD\xCD\xBE"},
      {0xB1, "\xB1\xB1\xB1\xB1", "\xB1", "\xB1\xB1\xB1\xB1"},
  };
  for (const auto& tc : cases) {
    FillRect(c, 1, 1, 80, 25, 7, 0, '.');
    // The box is four cells wide and four high; reading six from column 4 also catches a dot on
    // either side, which shows nothing spilled over.
    DrawBox(c, 5, 3, 8, 6, 14, 4, tc.style);
    EXPECT_EQ(Text(4, 3, 6), "." + tc.top + ".") << int{tc.style};
    for (int row : {4, 5}) {
      EXPECT_EQ(Text(4, row, 6), "." + tc.side + ".." + tc.side + ".") << int{tc.style};
    }
    EXPECT_EQ(Text(4, 6, 6), "." + tc.bottom + ".") << int{tc.style};
    EXPECT_EQ(CellAt(c, 5, 3).attr, 0x4E);
    EXPECT_EQ(CellAt(c, 6, 4).attr, 0x07);  // the inside is not touched
  }
}

TEST_F(PopupTest, ANarrowBoxHasCornersOnly) {
  FillRect(c, 1, 1, 80, 25, 7, 0, '.');
  // Columns 5 and 6 leave no room between the corners, so no horizontal line may appear.
  DrawBox(c, 5, 3, 6, 5, 7, 0, 1);
  EXPECT_EQ(Text(4, 3, 4), ".\xDA\xBF.");
  EXPECT_EQ(Text(4, 4, 4), ".\xB3\xB3.");
  EXPECT_EQ(Text(4, 5, 4), ".\xC0\xD9.");
}

// Rows are as long as the screen is wide: a box across a wide screen, and
// a popup right of column 80 that gives back what it covered.
TEST_F(PopupTest, OnAWideScreen) {
  backend.cols = 160;
  // The console is set up again after the width changes, so that its rows are 160 cells long.
  InitConsole(c, backend);
  FillPattern();
  const std::vector<Cell> pattern = c.cells;
  DrawBox(c, 1, 1, 160, 25, 7, 0, 1);
  EXPECT_EQ(Text(1, 1, 160), "\xDA" + std::string(158, '\xC4') + "\xBF");
  EXPECT_EQ(Text(160, 12, 1), "\xB3");
  c.cells = pattern;
  PopupOpen(c, 100, 5, 150, 10, 14, 4, 1);
  EXPECT_EQ(Text(100, 5, 2), " \xDA");  // the frame inside a margin, as at any width
  EXPECT_EQ(CellAt(c, 100, 5).attr, 0x4E);
  // Row 5, column 151 is the first cell right of the popup: four full rows, then 150 cells.
  EXPECT_EQ(CellAt(c, 151, 5), pattern[4 * 160 + 150]);
  PopupClose(c);
  EXPECT_EQ(c.cells, pattern);
}

TEST_F(PopupTest, ReadCellGivesCharacterAndAttribute) {
  WriteAt(c, 80, 25, 0x5A, "q");
  Byte attr = 0, ch = 0;
  ReadCell(c, 80, 25, attr, ch);
  EXPECT_EQ(attr, 0x5A);
  EXPECT_EQ(ch, 'q');
  EXPECT_EQ(ReadScreenChar(c, 80, 25), 'q');
  // Row 26 is below the screen and reads as a blank.
  EXPECT_EQ(ReadScreenChar(c, 1, 26), ' ');
}

}  // namespace
}  // namespace tome
