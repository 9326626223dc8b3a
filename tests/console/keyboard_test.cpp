// Keys as values, the key-available test, resizes met while waiting and the
// break request.
#include <string>
#include <vector>

#include "console/console_fixture.h"

namespace tome {
namespace {

using KeyboardTest = ConsoleTest;

constexpr Key kUp = Extended(key::kUp);

TEST_F(KeyboardTest, ExtendedKeysComeAsTheirScanCodeInOneCall) {
  backend.PushExtended(key::kUp);
  backend.PushKey('H');  // the character of Up's scan code
  backend.PushExtended(key::kDown);
  backend.PushKey(key::kCtrlC);  // Ctrl-C typed is an ordinary key
  for (Key expected : {kUp, Plain('H'), Extended(key::kDown), Plain(key::kCtrlC)}) {
    EXPECT_EQ(GetKey(c), expected);
  }
  EXPECT_EQ(backend.Pending(), 0u);
}

TEST_F(KeyboardTest, GetKeyShowsTheScreenBeforeWaiting) {
  int presentsAtWait = -1;
  backend.onWait = [&] { presentsAtWait = backend.presents; };
  backend.PushKey('a');
  GetKey(c);
  EXPECT_EQ(presentsAtWait, 1);
}

TEST_F(KeyboardTest, KeyPressedHoldsTheKeyForTheNextRead) {
  EXPECT_FALSE(KeyPressed(c));
  backend.Push(kUp);
  backend.PushKey('b');
  EXPECT_TRUE(KeyPressed(c));
  EXPECT_TRUE(KeyPressed(c));  // asking again consumes nothing
  EXPECT_EQ(backend.Pending(), 1u);
  EXPECT_EQ(GetKey(c), kUp);
  EXPECT_EQ(GetKey(c), Plain('b'));
  EXPECT_FALSE(KeyPressed(c));
}

TEST_F(KeyboardTest, KeyPressedShowsTheScreenAndNotesAResize) {
  backend.PushResize(40);
  EXPECT_FALSE(KeyPressed(c));
  EXPECT_EQ(backend.presents, 1);
  EXPECT_EQ(c.pendingRows, 40);
  EXPECT_EQ(c.ScreenRows, 25);
  backend.PushResize(30);
  backend.PushKey('k');
  EXPECT_TRUE(KeyPressed(c));
  EXPECT_EQ(c.pendingRows, 30);
}

TEST_F(KeyboardTest, AResizeIsTakenUpAndHandedOutAmongTheKeys) {
  WriteAt(c, 1, 1, 0x1F, "old");
  backend.PushResize(50);
  backend.PushKey('x');
  EXPECT_EQ(GetKey(c), Key::Resize);
  EXPECT_EQ(c.ScreenRows, 50);
  EXPECT_EQ(c.cells, std::vector<Cell>(80u * 50));  // blank, for the owner to redraw
  EXPECT_EQ(c.pendingRows, 0);
  EXPECT_EQ(GetKey(c), Plain('x'));
}

TEST_F(KeyboardTest, AwaitKeyRedrawsOnEachResizeAndTheRedrawIsShown) {
  int calls = 0;
  std::string shownAtWait;
  backend.onWait = [&] { shownAtWait = Text(1, c.ScreenRows, 3); };
  const auto redraw = [&] {
    ++calls;
    WriteAt(c, 1, c.ScreenRows, 0x70, "bar");
  };
  backend.PushResize(50);
  backend.PushResize(30);
  backend.PushKey('x');
  EXPECT_EQ(AwaitKey(c, redraw), Plain('x'));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(c.ScreenRows, 30);
  EXPECT_EQ(shownAtWait, "bar");
  EXPECT_EQ(backend.Rows(), 30);
}

TEST_F(KeyboardTest, AResizeNotedByTheKeyTestComesWithTheNextRead) {
  backend.PushResize(30);
  backend.PushKey('k');
  EXPECT_TRUE(KeyPressed(c));
  EXPECT_EQ(c.ScreenRows, 25);  // never in the middle of a long operation
  EXPECT_EQ(GetKey(c), Key::Resize);
  EXPECT_EQ(c.ScreenRows, 30);
  EXPECT_EQ(GetKey(c), Plain('k'));
}

TEST_F(KeyboardTest, ABreakIsAStopThatStays) {
  backend.PushKey('a');
  backend.PushBreak();
  backend.PushKey('b');
  EXPECT_EQ(GetKey(c), Plain('a'));
  EXPECT_EQ(GetKey(c), Key::Stop);
  EXPECT_EQ(c.stop, StopRequest::Break);
  // Every later read stops at once, without waiting: the loops unwind.
  EXPECT_EQ(GetKey(c), Key::Stop);
  EXPECT_EQ(AwaitKey(c, [] { FAIL() << "no redraw after a stop"; }), Key::Stop);
  EXPECT_TRUE(KeyPressed(c));
  EXPECT_EQ(backend.Pending(), 1u);
}

// No mode that sends them is turned on yet, and no loop answers them: the
// keys around a report come as if it had not been there.
TEST_F(KeyboardTest, MouseReportsArePassedOver) {
  MouseReport click;
  click.button = MouseReport::Button::Left;
  click.col = 3;
  click.row = 4;
  backend.Push(MouseKey(click));
  backend.PushKey('a');
  backend.Push(MouseKey(click));
  EXPECT_EQ(GetKey(c), Plain('a'));
  EXPECT_FALSE(KeyPressed(c));
  EXPECT_EQ(backend.Pending(), 0u);
  backend.Push(MouseKey(click));
  backend.PushKey('b');
  EXPECT_TRUE(KeyPressed(c));
  EXPECT_EQ(GetKey(c), Plain('b'));
}

// A stop from the back end says why; the key read is the bare Key::Stop.
TEST_F(KeyboardTest, AStopCarriesItsReason) {
  for (StopRequest why : {StopRequest::Break, StopRequest::Quit}) {
    Console fresh;
    HeadlessBackend script;
    InitConsole(fresh, script);
    script.PushEvent(StopFor(why));
    EXPECT_EQ(GetKey(fresh), Key::Stop);
    EXPECT_EQ(fresh.stop, why);
  }
}

TEST_F(KeyboardTest, TheKeyTestSeesABreak) {
  backend.PushBreak();
  EXPECT_TRUE(KeyPressed(c));
  EXPECT_EQ(GetKey(c), Key::Stop);
}

}  // namespace
}  // namespace tome
