// Start-up, the adapter answers, direct writing, rectangles and the cursor.
#include <string>

#include "console/console_fixture.h"

namespace tome {
namespace {

using VideoTest = ConsoleTest;

// A console fresh from the fixture has coordinates counted from 1 and a window that spans the
// whole screen. The later tests lean on these values, above all on 0x07, light grey on black, as
// the colour of a cell nobody has written.
TEST_F(VideoTest, StartsOnABlankWholeScreenWithAnUnderlineCursor) {
  EXPECT_EQ(c.ScreenRows, 25);
  EXPECT_EQ(c.cells.size(), 80u * 25);
  for (const Cell& cell : c.cells) ASSERT_EQ(cell, (Cell{' ', 0x07}));
  EXPECT_EQ(c.winLeft, 1);
  EXPECT_EQ(c.winTop, 1);
  EXPECT_EQ(c.winRight, 80);
  EXPECT_EQ(c.winBottom, 25);
  EXPECT_EQ(c.cursorCol, 1);
  EXPECT_EQ(c.cursorRow, 1);
  EXPECT_EQ(c.cursorStart, 6);
  EXPECT_EQ(c.cursorEnd, 7);
  EXPECT_EQ(c.CurrentAttr, 0x07);
  EXPECT_EQ(c.PopupDepth, 0);
  EXPECT_TRUE(c.InsertMode);
}

TEST_F(VideoTest, ScreenRowsFollowTheBackEndWithinLimits) {
  const struct {
    int offered, rows;
  } cases[] = {{10, 24}, {24, 24}, {50, 50}, {255, 255}, {300, 255}};
  for (const auto& tc : cases) {
    UseDisplay(tc.offered, true);
    EXPECT_EQ(c.ScreenRows, tc.rows) << tc.offered;
    EXPECT_EQ(c.cells.size(), 80u * static_cast<unsigned>(tc.rows));
    EXPECT_EQ(c.winBottom, tc.rows);
  }
}

// The width too; a resize brings a new one, and the writers that fill the
// screen's width reach its last column.
TEST_F(VideoTest, ScreenColsFollowTheBackEndWithinLimits) {
  const struct {
    // The same clamping with other limits: 60 becomes 80 and 300 becomes 255. The height stays at
    // 25 throughout, so the buffer holds 25 times the clamped width.
    int offered, cols;
  } cases[] = {{60, 80}, {80, 80}, {81, 81}, {120, 120}, {160, 160}, {300, 255}};
  for (const auto& tc : cases) {
    backend.cols = tc.offered;
    InitConsole(c, backend);
    EXPECT_EQ(c.ScreenCols, tc.cols) << tc.offered;
    EXPECT_EQ(c.cells.size(), 25u * static_cast<unsigned>(tc.cols)) << tc.offered;
    EXPECT_EQ(c.winRight, tc.cols) << tc.offered;
    // Filling rows 1 and 2 over the full width would show a row length still fixed at 80: row 2
    // would have gaps, or row 3 would pick up some of the marks.
    FillRect(c, 1, 1, tc.cols, 2, 7, 0, '#');
    EXPECT_EQ(RowText(c, 2), std::string(static_cast<std::size_t>(tc.cols), '#')) << tc.offered;
    EXPECT_EQ(RowText(c, 3), std::string(static_cast<std::size_t>(tc.cols), ' ')) << tc.offered;
  }
  // The resize takes rows before columns, unlike the drawing calls, which take the column first.
  // It is queued ahead of the key, so GetKey reports it first, and by the time it returns the
  // buffer already has the new size.
  backend.PushResize(30, 120);
  backend.PushKey('x');
  EXPECT_EQ(GetKey(c), Key::Resize);
  EXPECT_EQ(c.ScreenCols, 120);
  EXPECT_EQ(c.ScreenRows, 30);
  EXPECT_EQ(c.cells.size(), 120u * 30);
}

TEST_F(VideoTest, DisplayFollowsTheBackEndColour) {
  for (bool colour : {true, false}) {
    // The display is set up anew on each pass, so the second pass also shows that nothing of the
    // colour display is left over on the monochrome one.
    UseDisplay(25, colour);
    EXPECT_EQ(ColourDisplay(c), colour);
    EXPECT_EQ(c.MonoDisplay, !colour);
    EXPECT_NE(c.cursorStart, 0);  // the cursor starts visible
  }
}

TEST_F(VideoTest, BlinkSettingOnEveryDisplay) {
  for (bool colour : {true, false}) {
    UseDisplay(25, colour);
    BlinkOff(c);
    EXPECT_TRUE(c.blinkOff);
    BlinkOn(c);
    EXPECT_FALSE(c.blinkOff);
  }
}

TEST(MakeAttrTest, MasksNothingButTheTopByte) {
  // The background goes in the upper four bits and the foreground in the lower: 14 on 9 is 0x90
  // and 0x0E, so 0x9E. Background 17 gives 0x113, of which the byte keeps 0x13. Foreground 20 is
  // 0x14, which reads as colour 4 on background 1.
  const struct {
    unsigned fg, bg;
    Byte attr;
  } cases[] = {
      {15, 1, 0x1F}, {0, 7, 0x70}, {14, 9, 0x9E},  // bright background sets bit 7
      {3, 17, 0x13},                               // a background above 15 loses its upper bits
      {20, 0, 0x14},                               // a foreground above 15 spills over
  };
  for (const auto& tc : cases) EXPECT_EQ(MakeAttr(tc.fg, tc.bg), tc.attr) << tc.fg << "," << tc.bg;
}

TEST(RepeatCharTest, LimitsItsLengthToTheScreenWidth) {
  const struct {
    int count;
    // A count above 80 gives one character, not eighty: 81 and 255 both come out with length 1.
    // FillString has no such limit and returns all 200.
    std::size_t length;
  } cases[] = {{0, 0}, {1, 1}, {80, 80}, {81, 1}, {255, 1}};
  for (const auto& tc : cases) {
    EXPECT_EQ(RepeatChar(tc.count, 'x'), std::string(tc.length, 'x')) << tc.count;
  }
  EXPECT_EQ(FillString('y', 200), std::string(200, 'y'));
  EXPECT_EQ(FillString('y', 0), "");
}

TEST_F(VideoTest, WriteAtRunsOnIntoTheNextRow) {
  // The buffer is one run of cells, row after row. Column 79 of row 3 is index 238, so "ab" takes
  // 238 and 239, and "cd" goes on at 240, which is column 1 of row 4.
  WriteAt(c, 79, 3, 0x1F, "abcd");
  EXPECT_EQ(Text(79, 3, 2), "ab");
  EXPECT_EQ(Text(1, 4, 3), "cd ");
  EXPECT_EQ(CellAt(c, 2, 4), (Cell{'d', 0x1F}));
  EXPECT_EQ(c.cursorCol, 1);  // direct writing leaves the cursor alone
  EXPECT_EQ(c.CurrentAttr, 0x07);
}

TEST_F(VideoTest, WritesStopAtTheEdgesOfTheBuffer) {
  // Column 79 of row 25 is index 1998 of 2000, so two characters fit and the other two are
  // dropped.
  WriteAt(c, 79, 25, 0x1F, "abcd");
  EXPECT_EQ(Text(79, 25, 2), "ab");
  // Only the x is lost. The characters after it keep their own places, so a lands in column 1 and
  // b in column 2.
  WriteAt(c, 0, 1, 0x1F, "xab");  // the cell before column 1 of row 1 does not exist
  EXPECT_EQ(Text(1, 1, 3), "ab ");
  WriteAttrsOnly(c, 1, 25, 0x2A, 1000);
  EXPECT_EQ(RowAttrs(c, 25), std::string(80, '\x2A'));
  EXPECT_EQ(c.cells.size(), 80u * 25);
}

TEST_F(VideoTest, CharsOnlyAndAttrsOnlyKeepTheOtherHalf) {
  WriteAt(c, 5, 2, 0x1F, "hello");
  WriteCharsOnly(c, 5, 2, "HE");
  // Columns 8 and 9 are the last two of the five written above, so the attributes read back from
  // column 5 are three old ones and then two new ones, with the letters untouched.
  WriteAttrsOnly(c, 8, 2, 0x4E, 2);
  EXPECT_EQ(Text(5, 2, 5), "HEllo");
  EXPECT_EQ(RowAttrs(c, 2).substr(4, 5), "\x1F\x1F\x1F\x4E\x4E");
}

TEST_F(VideoTest, WriteFgBgTakesOnlyTheFirstEightyCharacters) {
  // The foreground comes before the background here, so 14 and 1 make 0x1E. Unlike WriteAt, the
  // twenty characters over the limit are dropped and do not run on into row 2.
  WriteFgBg(c, 1, 1, 14, 1, std::string(100, 'z'));
  EXPECT_EQ(RowText(c, 1), std::string(80, 'z'));
  EXPECT_EQ(RowAttrs(c, 1), std::string(80, '\x1E'));
  EXPECT_EQ(RowText(c, 2), std::string(80, ' '));
}

TEST_F(VideoTest, WriteCentredPutsTheOddSpareCellOnTheRight) {
  // The text starts at left plus half the spare cells, rounded down: five letters in columns 1 to
  // 10 leave 5 spare, half of that is 2, and the start is column 3. Text wider than the range has
  // no spare and starts at left itself.
  const struct {
    int left, right;
    std::string text;
    int col;
  } cases[] = {
      {1, 10, "abcde", 3},       // spare 5: 2 left, 3 right
      {1, 10, "abcdef", 3},      // spare 4
      {1, 10, "abcdefghij", 1},  // exactly the width
      {5, 10, "abcdefghij", 5},  // wider than the range: from left, past right
      {1, 80, std::string(90, 'w'), 1},
  };
  for (const auto& tc : cases) {
    // Both rows are blanked before each case, so that text from the case before cannot pass for
    // this one's.
    FillRect(c, 1, 1, 80, 2, 7, 0, ' ');
    WriteCentredFgBg(c, tc.left, tc.right, 1, 15, 1, tc.text);
    const std::string shown = tc.text.substr(0, 80);
    EXPECT_EQ(Text(tc.col, 1, static_cast<int>(shown.size())), shown) << tc.text;
    if (tc.col > 1) {
      // The cell just before the text keeps its old colour: centring writes the text alone and
      // does not paint the rest of the range.
      EXPECT_EQ(CellAt(c, tc.col - 1, 1).attr, 0x07) << tc.text;
    }
    EXPECT_EQ(RowText(c, 2), std::string(80, ' ')) << tc.text;
  }
}

TEST_F(VideoTest, ClearRectStopsAtColumnEighty) {
  FillRect(c, 1, 1, 80, 25, 7, 0, '#');
  // Twelve cells read from column 69 reach column 80: one mark outside the rectangle, then the
  // eleven cleared cells. Foreground 0 on background 7 gives 0x70.
  ClearRect(c, 70, 2, 90, 3, 0, 7);
  EXPECT_EQ(Text(69, 2, 12), "#           ");
  EXPECT_EQ(RowAttrs(c, 2).substr(69), std::string(11, '\x70'));
  EXPECT_EQ(Text(1, 3, 2), "##");  // row 3 did not run on into row 4
  EXPECT_EQ(Text(1, 4, 2), "##");
}

TEST_F(VideoTest, FillRectCoversTheRectangleOnly) {
  // Both corners belong to the rectangle. Each row is read from column 2 to column 6, one cell
  // beyond either side, and the loop takes in one row above and one below.
  FillRect(c, 3, 2, 5, 4, 14, 1, '*');
  for (int row = 1; row <= 5; ++row) {
    const bool inside = row >= 2 && row <= 4;
    EXPECT_EQ(Text(2, row, 5), inside ? " *** " : "     ") << row;
    EXPECT_EQ(CellAt(c, 3, row).attr, inside ? 0x1E : 0x07) << row;
  }
}

TEST_F(VideoTest, FillRectOverTheScreenLeavesItBlankInLightGrey) {
  FillPattern();
  FillRect(c, 1, 1, 80, c.ScreenRows, 7, 0, ' ');
  for (const Cell& cell : c.cells) ASSERT_EQ(cell, (Cell{' ', 0x07}));
}

TEST_F(VideoTest, RectanglesWithTopBelowBottomDoNothing) {
  FillPattern();
  const std::vector<Cell> before = c.cells;
  // Top 5 with bottom 4 is an empty rectangle. The whole buffer is compared, so a single cell
  // changed by any of the three calls would show.
  ColourRect(c, 1, 5, 80, 4, 1, 1);
  FillRect(c, 1, 5, 80, 4, 1, 1, 'x');
  ClearRect(c, 1, 5, 80, 4, 1, 1);
  EXPECT_EQ(c.cells, before);
}

TEST_F(VideoTest, CopiesAreClippedToTheBuffer) {
  FillPattern();
  const std::size_t last = c.cells.size() - 1;
  Cell out[3];
  // Only one of the three cells exists. The other two are filled with blanks, so the caller's
  // array holds no leftovers.
  CopyFromScreen(c, last, out, 3);
  EXPECT_EQ(out[0], c.cells[last]);
  EXPECT_EQ(out[1], (Cell{' ', 0x07}));
  EXPECT_EQ(out[2], (Cell{' ', 0x07}));
  const Cell in[3] = {{'a', 1}, {'b', 2}, {'c', 3}};
  CopyToScreen(c, in, last, 3);
  EXPECT_EQ(c.cells.back(), in[0]);
  // A start past the end writes nothing, and the buffer does not grow to make room.
  CopyToScreen(c, in, c.cells.size() + 5, 3);
  EXPECT_EQ(c.cells.size(), 80u * 25);
}

TEST_F(VideoTest, CellAtOutsideTheScreenIsABlank) {
  FillPattern();
  for (auto [col, row] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}}) {
    EXPECT_EQ(CellAt(c, col, row), (Cell{' ', 0x07})) << col << "," << row;
  }
}

TEST_F(VideoTest, CursorToIsRelativeToTheWindowAndIgnoredOutsideIt) {
  CursorTo(c, 81, 1);
  EXPECT_EQ(c.cursorCol, 1);
  EXPECT_EQ(c.cursorRow, 1);
  Window(c, 1, 2, 80, 24);
  CursorTo(c, 1, 1);
  EXPECT_EQ(c.cursorRow, 2);
  Window(c, 11, 6, 30, 10);
  // The window is 20 columns by 5 rows, so this is its last cell: column 11 + 20 - 1 = 30 and row
  // 6 + 5 - 1 = 10 on the screen. A position outside is not pulled to the nearest edge; the cursor
  // stays where it was.
  CursorTo(c, 20, 5);
  EXPECT_EQ(c.cursorCol, 30);
  EXPECT_EQ(c.cursorRow, 10);
  EXPECT_EQ(CursorCol(c), 20);
  EXPECT_EQ(CursorRow(c), 5);
  for (auto [col, row] : {std::pair{21, 1}, {1, 6}, {0, 1}, {1, 0}}) {
    CursorTo(c, col, row);
    EXPECT_EQ(CursorCol(c), 20) << col << "," << row;
    EXPECT_EQ(CursorRow(c), 5) << col << "," << row;
  }
}

TEST_F(VideoTest, CursorShapeReadsBackWithTheHideBitMasked) {
  PlaceCursor(c, 40, 12);
  // Both values read back with only their low four bits: 0x2C as 0x0C and 0x1D as 0x0D.
  SetCursorShape(c, 0x2C, 0x1D);
  Byte col = 0, row = 0, start = 0, end = 0;
  ReadCursor(c, col, row, start, end);
  EXPECT_EQ(col, 40);
  EXPECT_EQ(row, 12);
  EXPECT_EQ(start, 0x0C);
  EXPECT_EQ(end, 0x0D);
  CursorOff(c);
  ReadCursor(c, col, row, start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
}

TEST_F(VideoTest, CursorOnIsTheUnderlineOfTheDisplay) {
  const struct {
    bool colour;
    Byte start, end;
  } cases[] = {{true, 6, 7}, {false, 12, 13}};
  for (const auto& tc : cases) {
    UseDisplay(25, tc.colour);
    // Turning the cursor off first makes CursorOn set the shape itself, since the start-up shape
    // could otherwise pass for its work.
    CursorOff(c);
    CursorOn(c);
    EXPECT_EQ(c.cursorStart, tc.start);
    EXPECT_EQ(c.cursorEnd, tc.end);
  }
}

TEST_F(VideoTest, ApplyResizeTakesUpOnlyAPendingResize) {
  EXPECT_FALSE(ApplyResize(c));
  FillPattern();
  Window(c, 1, 2, 80, 20);
  PlaceCursor(c, 80, 25);
  // Only the rows are pending, so the width stays at 80. Taking up the resize drops the old
  // contents, widens the window to the whole new screen and pulls the cursor from row 25 up to row
  // 24, with its column kept.
  c.pendingRows = 24;
  EXPECT_TRUE(ApplyResize(c));
  EXPECT_EQ(c.ScreenRows, 24);
  EXPECT_EQ(c.pendingRows, 0);
  EXPECT_EQ(c.cells, std::vector<Cell>(80 * 24));
  EXPECT_EQ(c.winTop, 1);
  EXPECT_EQ(c.winBottom, 24);
  EXPECT_EQ(c.cursorCol, 80);
  EXPECT_EQ(c.cursorRow, 24);
}

TEST_F(VideoTest, PresentShowsTheBuffer) {
  Present(c);
  EXPECT_EQ(backend.presents, 1);
}

}  // namespace
}  // namespace tome
