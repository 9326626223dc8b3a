// The information window and the bookmark.
#include <gtest/gtest.h>

#include "support/doc_support.h"
#include "viewer/info.h"
#include "viewer/modal.h"
#include "viewer/moves.h"
#include "viewer/page.h"

namespace tome::test {
namespace {

// Opens the information window over a page, and moves a reader away from a bookmark and back. The
// window test takes this copy of the cells before the window opens and compares it with the screen
// after the window has closed and DrawScreen has run. What the window looked like is read from the
// back end, which keeps the screen shown while the key was awaited. The bookmark tests share a
// 500-line document and set the view directly through Move.
std::vector<Cell> Screen(const Console& c) {
  return c.cells;
}

TEST(InfoWindow, ShowsTheLinesAndRestoresEveryCell) {
  ViewerSession s;
  s.doc.AddNumberedLines(100);
  for (int i = 1; i <= 10; ++i) s.doc.AddInfoLine("Info " + std::to_string(i));
  Viewer& r = s.Start();
  const std::vector<Cell> before = Screen(r.console);
  Byte col, row, start, end;
  ReadCursor(r.console, col, row, start, end);
  // Queued first, because the window stays open until a key comes.
  s.backend.PushKey('z');
  ShowInfoWindow(r);
  DrawScreen(r);
  // While the key was awaited.
  EXPECT_EQ(s.backend.ShownRow(-1, 8).substr(36, 6), "Info 1");
  EXPECT_EQ(s.backend.ShownRow(-1, 17).substr(36, 7), "Info 10");
  EXPECT_EQ(s.backend.ShownAttrs(-1, 8)[36], '\x1F');
  EXPECT_EQ(s.backend.ShownRow(-1, 6)[8], '\xDA');  // the frame stands one column inside
  EXPECT_EQ(s.backend.ShownRow(-1, 20)[70], '\xD9');
  // Row 18 is the first below the ten lines. The window covers 65 columns, offsets 7..71: a blank,
  // the frame, 61 blanks, the frame and a blank. Outside them the page still shows.
  EXPECT_EQ(s.backend.ShownRow(-1, 18),
            s.Row(18).substr(0, 7) +
                std::string(65, ' ').replace(1, 1, "\xB3").replace(63, 1, "\xB3") +
                s.Row(18).substr(72));
  // And after it.
  EXPECT_EQ(Screen(r.console), before);
  Byte col2, row2, start2, end2;
  ReadCursor(r.console, col2, row2, start2, end2);
  EXPECT_EQ(std::tie(col, row, start, end), std::tie(col2, row2, start2, end2));
  EXPECT_EQ(r.console.CurrentAttr, r.colours.NormalAttr);
}

TEST(InfoWindow, MonochromeColoursAndNoLines) {
  ViewerSession s(25, false);
  s.doc.AddNumberedLines(5);
  Viewer& r = s.Start();
  s.backend.PushKey('z');
  ShowInfoWindow(r);
  // Without colours the inside is 07 instead of the 1F of a colour display.
  EXPECT_EQ(s.backend.ShownAttrs(-1, 10)[39], '\x07');
  EXPECT_EQ(s.backend.ShownRow(-1, 10).substr(8, 63),
            std::string(1, '\xB3') + std::string(61, ' ') + "\xB3");
}

class Bookmark : public ::testing::Test {
 protected:
  void SetUp() override {
    s.doc.AddNumberedLines(500);
    s.Start();
  }
  // Sets the position without the checks of the scrolling functions, so callers must pass a line
  // and an offset that fit the document.
  void Move(int top, int hscroll) {
    Viewer& r = *s.reader;
    r.view.TopLine = static_cast<Word>(top);
    r.view.HScroll = static_cast<Byte>(hscroll);
    RedrawPage(r);
  }
  ViewerSession s;
};

TEST_F(Bookmark, ReturnsToLineAndSidewaysOffset) {
  Viewer& r = *s.reader;
  Move(120, 16);
  SetBookmark(r);
  LastPage(r);
  // LastPage and this line change both values, so both must come back from the bookmark.
  r.view.HScroll = 0;
  ReturnToBookmark(r);
  EXPECT_EQ(r.view.TopLine, 120);
  // TopLine counts from 1, TopOffset from 0.
  EXPECT_EQ(TopOffset(r.view), 119);
  EXPECT_EQ(r.view.HScroll, 16);
  EXPECT_EQ(s.Row(2).substr(0, 1), "\xAE");
}

TEST_F(Bookmark, SecondMarkReplacesTheFirst) {
  Viewer& r = *s.reader;
  Move(120, 0);
  SetBookmark(r);
  Move(300, 0);
  SetBookmark(r);
  FirstPage(r);
  ReturnToBookmark(r);
  EXPECT_EQ(r.view.TopLine, 300);
}

TEST_F(Bookmark, WithoutOneNothingMoves) {
  Viewer& r = *s.reader;
  Move(50, 0);
  // With no bookmark set, the unset position must not be taken for a line to go to.
  ReturnToBookmark(r);
  EXPECT_EQ(r.view.TopLine, 50);
}

}  // namespace
}  // namespace tome::test
