// Keys as values, the key-available test, resizes met while waiting and the
// break request.
#include <memory>
#include <string>
#include <vector>

#include "console/console_fixture.h"
#include "support/key_support.h"

namespace tome {
namespace {

using KeyboardTest = ConsoleTest;
using test::ClickAt, test::MouseAt, test::WheelUp;

constexpr Key kUp = Extended(key::kUp);

// Up is followed by the character H, which equals its scan code: each read returns one whole key,
// so the two do not mix.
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
  // Stays at -1 if the hook never runs, so a missing wait fails as well.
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
  // The first test moved Up out of the backend's queue and the console holds it; b is still
  // queued.
  EXPECT_EQ(backend.Pending(), 1u);
  EXPECT_EQ(GetKey(c), kUp);
  EXPECT_EQ(GetKey(c), Plain('b'));
  EXPECT_FALSE(KeyPressed(c));
}

TEST_F(KeyboardTest, KeyPressedShowsTheScreenAndNotesAResize) {
  backend.PushResize(40);
  EXPECT_FALSE(KeyPressed(c));
  EXPECT_EQ(backend.presents, 1);
  // The key test records the new height without changing the screen, and a later resize replaces
  // it.
  EXPECT_EQ(c.pendingRows, 40);
  EXPECT_EQ(c.ScreenRows, 25);
  backend.PushResize(30);
  backend.PushKey('k');
  EXPECT_TRUE(KeyPressed(c));
  EXPECT_EQ(c.pendingRows, 30);
}

// GetKey applies the resize before returning it, so the cells already have 50 blank rows when the
// caller sees Key::Resize.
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

TEST_F(KeyboardTest, WaitKeyRedrawsOnEachResizeAndTheRedrawIsShown) {
  std::string order;
  std::string shownAtWait;
  backend.onWait = [&] { shownAtWait = Text(1, c.ScreenRows, 3); };
  c.underlay = [&] { order += 'u'; };
  const DrawScope lower(c, [&] { order += 'l'; });
  const DrawScope upper(c, [&] {
    order += 'p';
    WriteAt(c, 1, c.ScreenRows, 0x70, "bar");
  });
  backend.PushResize(50);
  backend.PushResize(30);
  backend.PushKey('x');
  EXPECT_EQ(WaitKey(c), Plain('x'));
  EXPECT_EQ(order, "ulpulp") << "the underlay, then the scopes bottom up";
  EXPECT_EQ(c.ScreenRows, 30);
  EXPECT_EQ(shownAtWait, "bar");
  EXPECT_EQ(backend.Rows(), 30);
}

TEST_F(KeyboardTest, AScopeOverTheWholeScreenHidesWhatLiesUnderIt) {
  using Covers = DrawScope::Covers;
  const struct {
    std::vector<Covers> scopes;  // bottom first, drawing "1", "2", ...
    const char* drawn;
  } cases[] = {
      {{}, "u"},
      {{Covers::Part, Covers::Part}, "u12"},
      {{Covers::Whole, Covers::Part}, "12"},
      {{Covers::Part, Covers::Whole}, "2"},
      {{Covers::Part, Covers::Whole, Covers::Part}, "23"},
  };
  for (const auto& t : cases) {
    std::string drawn;
    c.underlay = [&] { drawn += 'u'; };
    std::vector<std::unique_ptr<DrawScope>> open;
    for (Covers covers : t.scopes) {
      const char name = static_cast<char>('1' + open.size());
      open.push_back(std::make_unique<DrawScope>(
          c, [&drawn, name] { drawn += name; }, covers));
    }
    RedrawScreen(c);
    EXPECT_EQ(drawn, t.drawn);
  }
}

TEST_F(KeyboardTest, AClosedScopeIsNoLongerDrawn) {
  std::string drawn;
  const DrawScope kept(c, [&] { drawn += 'k'; });
  {
    const DrawScope gone(c, [&] { drawn += 'g'; });
  }
  RedrawScreen(c);
  EXPECT_EQ(drawn, "k");
}

TEST_F(KeyboardTest, AwaitLetterTakesOnlyItsLettersInEitherCase) {
  const struct {
    std::vector<Key> keys;
    Key answer;
  } cases[] = {
      {{Plain('y')}, Plain('Y')},
      {{Plain('N')}, Plain('N')},
      {{Plain('x'), Plain(' '), Plain('n')}, Plain('N')},
      // An extended key answers nothing, though its code is a letter's (Shift-F6 59h, "Y").
      {{Extended(0x59), Extended(key::kEnter), Plain(key::kEnter)}, Plain(key::kEnter)},
      {{Plain(key::kEsc)}, Plain(key::kEsc)},
  };
  for (const auto& t : cases) {
    for (Key k : t.keys) backend.Push(k);
    EXPECT_EQ(AwaitLetter(c, "NY\r\x1b"), t.answer);
    EXPECT_EQ(backend.Pending(), 0u);
  }
  backend.PushBreak();
  EXPECT_EQ(AwaitLetter(c, "NY"), Key::Stop);
}

TEST_F(KeyboardTest, AResizeNotedByTheKeyTestComesWithTheNextRead) {
  backend.PushResize(30);
  backend.PushKey('k');
  EXPECT_TRUE(KeyPressed(c));
  EXPECT_EQ(c.ScreenRows, 25);  // never in the middle of a long operation
  // The key test had to read past the resize to find k, so the resize must come first here to keep
  // the order.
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
  c.underlay = [] { FAIL() << "no redraw after a stop"; };
  EXPECT_EQ(WaitKey(c), Key::Stop);
  EXPECT_TRUE(KeyPressed(c));
  EXPECT_EQ(backend.Pending(), 1u);
}

// For a loop that does not answer the mouse (a question, the line editor,
// "any key") the keys around a report come as if it had not been there.
TEST_F(KeyboardTest, MouseReportsArePassedOver) {
  const Key click = ClickAt(3, 4);
  backend.Push(click);
  backend.PushKey('a');
  backend.Push(click);
  EXPECT_EQ(GetKey(c), Plain('a'));
  EXPECT_FALSE(KeyPressed(c));
  EXPECT_EQ(backend.Pending(), 0u);
  backend.Push(click);
  backend.PushKey('b');
  EXPECT_TRUE(KeyPressed(c));
  EXPECT_EQ(GetKey(c), Plain('b'));
}

// A loop that answers the mouse gets presses and wheel notches; a release
// or a move with a button held would act twice, or all the time.
TEST_F(KeyboardTest, TheMouseLoopsGetPressesOnly) {
  MouseReport moved;
  moved.button = MouseReport::Button::Left;
  moved.motion = true;
  backend.Push(MouseAt(MouseReport::Button::Left, 5, 6, true));
  backend.Push(MouseKey(moved));
  backend.Push(MouseAt(MouseReport::Button::None, 5, 6));
  backend.Push(ClickAt(5, 6));
  backend.Push(WheelUp());
  backend.PushKey('a');
  EXPECT_EQ(WaitKeyOrMouse(c), ClickAt(5, 6));
  EXPECT_EQ(WaitKeyOrMouse(c), WheelUp());
  EXPECT_EQ(WaitKeyOrMouse(c), Plain('a'));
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
