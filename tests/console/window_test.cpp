// The console window: clearing, line insert and delete with their scroll
// hints, and the text output at the cursor.
#include <string>

#include "console/console_fixture.h"

namespace tome {
namespace {

class WindowTest : public ConsoleTest {
 protected:
  // Row r shows the letter 'A' + r - 1 across the screen.
  void LetterRows() {
    // Each row gets a letter of its own, A in row 1 to Y in row 25, so a test can tell from one
    // cell which row has moved there.
    for (int row = 1; row <= c.ScreenRows; ++row) {
      WriteAt(c, 1, row, 0x07, std::string(80, static_cast<char>('A' + row - 1)));
    }
  }
  char Letter(int col, int row) const { return static_cast<char>(CellAt(c, col, row).ch); }
};

TEST_F(WindowTest, InvalidWindowsAreIgnored) {
  // Each case breaks one rule: an edge one step off the screen, or a left or top beyond its
  // opposite. The window in force stays; nothing is clamped.
  const struct {
    int left, top, right, bottom;
  } cases[] = {{0, 1, 80, 25}, {1, 0, 80, 25}, {1, 1, 81, 25},
               {1, 1, 80, 26}, {10, 1, 9, 25}, {1, 10, 80, 9}};
  for (const auto& tc : cases) {
    Window(c, tc.left, tc.top, tc.right, tc.bottom);
    EXPECT_EQ(c.winLeft, 1);
    EXPECT_EQ(c.winTop, 1);
    EXPECT_EQ(c.winRight, 80);
    EXPECT_EQ(c.winBottom, 25);
  }
}

TEST_F(WindowTest, ClrScrBlanksOnlyTheWindowAndHomesTheCursor) {
  LetterRows();
  Window(c, 5, 3, 10, 4);
  // The cleared cells take the current attribute, not the start-up one. The reads from column 4 to
  // column 11 take in one cell on either side of the window.
  c.CurrentAttr = 0x1E;
  PlaceCursor(c, 8, 4);
  ClrScr(c);
  EXPECT_EQ(Text(4, 3, 8), "C      C");
  EXPECT_EQ(Text(4, 4, 8), "D      D");
  EXPECT_EQ(RowAttrs(c, 3).substr(4, 6), std::string(6, '\x1E'));
  EXPECT_EQ(Text(5, 2, 6), "BBBBBB");
  EXPECT_EQ(Text(5, 5, 6), "EEEEEE");
  EXPECT_EQ(c.cursorCol, 5);
  EXPECT_EQ(c.cursorRow, 3);
}

TEST_F(WindowTest, InsLineMovesTheTextRowsDown) {
  LetterRows();
  c.CurrentAttr = 0x1F;
  Window(c, 1, 2, 80, 24);
  CursorTo(c, 1, 1);
  // Rows 2 to 23 move down to 3 to 24, so B ends in row 3 and W in row 24. Rows 1 and 25 lie
  // outside the window and stay.
  InsLine(c);
  EXPECT_EQ(Letter(1, 1), 'A');
  EXPECT_EQ(RowText(c, 2), std::string(80, ' '));
  EXPECT_EQ(RowAttrs(c, 2), std::string(80, '\x1F'));
  EXPECT_EQ(Letter(1, 3), 'B');
  EXPECT_EQ(Letter(80, 24), 'W');  // X, the last text row, is lost
  EXPECT_EQ(Letter(1, 25), 'Y');
}

TEST_F(WindowTest, DelLineMovesTheRowsBelowTheCursorUp) {
  LetterRows();
  Window(c, 1, 2, 80, 24);
  CursorTo(c, 1, 3);  // screen row 4
  // D goes, E comes up from row 5 to row 4, and X from row 24 to row 23, which leaves row 24
  // blank.
  DelLine(c);
  EXPECT_EQ(Letter(1, 3), 'C');
  EXPECT_EQ(Letter(1, 4), 'E');
  EXPECT_EQ(Letter(1, 23), 'X');
  EXPECT_EQ(RowText(c, 24), std::string(80, ' '));
  EXPECT_EQ(Letter(1, 25), 'Y');
}

TEST_F(WindowTest, ANarrowWindowMovesOnlyItsColumns) {
  LetterRows();
  Window(c, 11, 5, 20, 8);
  // Setting the window has put the cursor at its top left, so the line goes in at row 5 without a
  // cursor move.
  InsLine(c);
  EXPECT_EQ(Text(10, 5, 12), "E          E");
  EXPECT_EQ(Text(10, 6, 12), "FEEEEEEEEEEF");
  EXPECT_EQ(Text(10, 8, 12), "HGGGGGGGGGGH");
  EXPECT_EQ(Letter(11, 9), 'I');
}

TEST_F(WindowTest, LineOperationsOnTheLastRowOnlyBlankIt) {
  LetterRows();
  Window(c, 1, 2, 80, 24);
  // Row 23 of a window that starts at row 2 is screen row 24, its last, so there is no row below
  // to move up.
  CursorTo(c, 1, 23);
  DelLine(c);
  EXPECT_EQ(RowText(c, 24), std::string(80, ' '));
  EXPECT_EQ(Letter(1, 23), 'W');
}

TEST_F(WindowTest, TextOutputWrapsAtTheWindowEdgeAndScrollsAtItsBottom) {
  LetterRows();
  Window(c, 1, 20, 80, 22);
  c.CurrentAttr = 0x4F;
  CursorTo(c, 79, 3);
  // Window row 3 is screen row 22. x and y fill its last two columns; z needs a new row, so the
  // window scrolls: U goes from row 21 to row 20, "xy" to row 21, and z starts row 22.
  ConsoleWrite(c, "xyz");
  EXPECT_EQ(Text(79, 21, 2), "xy");  // the old row 22, moved up
  EXPECT_EQ(Letter(1, 20), 'U');
  EXPECT_EQ(Text(1, 22, 2), "z ");
  EXPECT_EQ(CellAt(c, 1, 22).attr, 0x4F);
  EXPECT_EQ(Letter(1, 23), 'W');
  EXPECT_EQ(CursorCol(c), 2);
  EXPECT_EQ(CursorRow(c), 3);
}

TEST_F(WindowTest, TextOutputInANarrowWindowStaysInside) {
  Window(c, 11, 5, 14, 6);
  // Four columns and two rows: "abcd" and "efgh" fill the window, i scrolls the first away, and j
  // leaves the cursor in column 3.
  ConsoleWrite(c, "abcdefghij");
  EXPECT_EQ(Text(10, 5, 6), " efgh ");
  EXPECT_EQ(Text(10, 6, 6), " ij   ");
  EXPECT_EQ(CursorCol(c), 3);
  EXPECT_EQ(CursorRow(c), 2);
}

TEST_F(WindowTest, ControlCharactersMoveTheCursorWithoutWriting) {
  Window(c, 11, 5, 30, 10);
  // The bell shows nothing. Three backspaces from column 3 end at column 1, where X replaces a.
  // The line feed keeps column 2 for "cd", and the return lets Y go in before them.
  ConsoleWrite(c, "ab\x07\x08\x08\x08X\ncd\rY");
  EXPECT_EQ(Text(11, 5, 3), "Xb ");  // backspace stops at the left edge
  EXPECT_EQ(Text(11, 6, 3), "Ycd");  // line feed keeps the column
  EXPECT_EQ(CursorCol(c), 2);
  EXPECT_EQ(CursorRow(c), 2);
}

}  // namespace
}  // namespace tome
