// Keys as values, the key-available test, resizes met while waiting and the
// break request.
#include <unistd.h>

#include <cstdio>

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

TEST_F(KeyboardTest, AResizeWithoutAHandlerWaitsAndLeavesTheBuffer) {
  backend.PushResize(50);
  backend.PushKey('x');
  EXPECT_EQ(GetKey(c), Plain('x'));
  EXPECT_EQ(c.pendingRows, 50);
  EXPECT_EQ(c.ScreenRows, 25);
  EXPECT_EQ(c.cells.size(), 80u * 25);
}

TEST_F(KeyboardTest, AResizeHandlerRedrawsAndTheRedrawIsShown) {
  int calls = 0;
  c.onResize = [&] {
    ++calls;
    ApplyResize(c);
    WriteAt(c, 1, c.ScreenRows, 0x70, "bar");
  };
  backend.PushResize(50);
  backend.PushKey('x');
  EXPECT_EQ(GetKey(c), Plain('x'));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(c.ScreenRows, 50);
  EXPECT_EQ(Text(1, 50, 3), "bar");
  EXPECT_EQ(backend.presents, 2);
  EXPECT_EQ(backend.Rows(), 50);
}

TEST_F(KeyboardTest, AResizeNotedByTheKeyTestIsOfferedAtTheNextWait) {
  int calls = 0;
  c.onResize = [&] {
    ++calls;
    ApplyResize(c);
  };
  backend.PushResize(30);
  EXPECT_FALSE(KeyPressed(c));
  EXPECT_EQ(calls, 0);  // never in the middle of a long operation
  backend.PushKey('x');
  GetKey(c);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(c.ScreenRows, 30);
}

// Tells, on standard error, when the terminal was given back.
class ShutdownBackend : public HeadlessBackend {
 public:
  void Shutdown() override { std::fputs("terminal given back\n", stderr); }
};

void ReadKeyAfterBreak() {
  std::fflush(stdout);
  dup2(STDERR_FILENO, STDOUT_FILENO);  // so that the death test sees "^C"
  ShutdownBackend backend;
  Console c;
  InitConsole(c, backend);
  backend.PushKey('a');
  backend.PushBreak();
  GetKey(c);
  GetKey(c);
}

TEST(KeyboardDeathTest, BreakGivesTheTerminalBackAndEndsWith255) {
  EXPECT_EXIT(ReadKeyAfterBreak(), ::testing::ExitedWithCode(255), "terminal given back\n\\^C\r\n");
}

}  // namespace
}  // namespace tome
