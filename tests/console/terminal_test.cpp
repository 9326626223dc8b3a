// The terminal back end on a pseudo-terminal: what it leaves to child
// programs, and how it gives the terminal back however the program ends.
#include "console/terminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/pty_support.h"
#include "console/vt_support.h"
#include "platform/descriptors_support.h"

#ifdef __has_feature
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define TOME_LEAK_CHECKS 1
#endif
#endif

namespace tome {
namespace {

// The terminfo library may lose a little memory when a load fails, which is
// not ours to mend.
struct CursesLeaksAllowed {
#ifdef TOME_LEAK_CHECKS
  __lsan::ScopedDisabler disabler;
#endif
};

TEST(Terminal, AChildProgramGetsNoCopyOfTheTerminal) {
  test::Pty pty;
  auto backend = MakeTerminalBackend({pty.slave(), pty.slave(), "xterm-256color"});
  ASSERT_TRUE(backend);
  backend->Suspend();
  std::map<int, std::string> fds = test::ChildDescriptors();
  backend->Resume();
  backend->Shutdown();
  ASSERT_TRUE(fds.count(1)) << "the child listed its descriptors";
  for (const auto& [fd, target] : fds) EXPECT_NE(target, pty.slaveName()) << "descriptor " << fd;
}

// The terminal is refused before anything is drawn, and left in the modes
// it had.
TEST(Terminal, ARefusedTerminalKeepsItsModes) {
  const struct {
    const char* term;
    const char* message;
  } cases[] = {
      {"dumb", "The terminal type \"dumb\" cannot move the cursor.\n"},
      {"no-such-terminal",
       "Unknown terminal type \"no-such-terminal\": set TERM to the "
       "terminal's type.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    test::Pty pty;
    const std::string before = test::ModeNames(pty.Modes());
    testing::internal::CaptureStderr();
    std::unique_ptr<Backend> backend;
    {
      [[maybe_unused]] CursesLeaksAllowed allowed;
      backend = MakeTerminalBackend({pty.slave(), pty.slave(), c.term});
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    EXPECT_FALSE(backend);
    EXPECT_EQ(test::ModeNames(pty.Modes()), before);
  }
}

// Written on the terminal itself, the reason comes once its modes are back:
// the line feed returns the cursor to the first column.
TEST(Terminal, ARefusalIsWrittenInTheTerminalsOwnModes) {
  for (const char* term : {"dumb", "no-such-terminal"}) {
    SCOPED_TRACE(term);
    test::Pty pty;
    const int savedStderr = dup(STDERR_FILENO);
    dup2(pty.slave(), STDERR_FILENO);
    {
      [[maybe_unused]] CursesLeaksAllowed allowed;
      EXPECT_FALSE(MakeTerminalBackend({pty.slave(), pty.slave(), term}));
    }
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    const std::string shown = pty.Output();
    EXPECT_EQ(shown.substr(shown.size() - 3), ".\r\n") << shown;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
  }
}

// Keys come raw and a line feed leaves the column alone while the terminal
// is the reader's; lent to a child and at the end it has its modes back.
TEST(Terminal, TheTerminalIsTakenRawAndGivenBackAsItWas) {
  test::Pty pty;
  const std::string before = test::ModeNames(pty.Modes());
  const std::string taken = "-icanon -echo -isig -icrnl -ixon opost -onlcr -iexten -echonl noflsh";
  auto backend = MakeTerminalBackend({pty.slave(), pty.slave(), "xterm-256color"});
  ASSERT_TRUE(backend);
  EXPECT_EQ(test::ModeNames(pty.Modes()), taken);
  EXPECT_EQ(pty.Modes().c_cc[VMIN], 1) << "a read waits for one byte";
  EXPECT_EQ(pty.Modes().c_cc[VTIME], 0);
  backend->Suspend();
  EXPECT_EQ(test::ModeNames(pty.Modes()), before) << "lent";
  backend->Resume();
  EXPECT_EQ(test::ModeNames(pty.Modes()), taken) << "taken back";
  backend->Shutdown();
  EXPECT_EQ(test::ModeNames(pty.Modes()), before) << "at the end";
}

// The keys typed before it are lost with the hang-up; nothing but the end
// follows, whether the program waits for a key or only looks.
TEST(Terminal, AHangUpEndsAsSighupDoes) {
  test::Pty pty;
  auto backend = MakeTerminalBackend({pty.slave(), pty.slave(), "xterm-256color"});
  ASSERT_TRUE(backend);
  pty.HangUp();
  auto polled = backend->PollInput();
  ASSERT_TRUE(polled);
  EXPECT_EQ(*polled, StopFor(StopRequest::Break));
  EXPECT_EQ(backend->WaitInput(), StopFor(StopRequest::Break));
  backend->Shutdown();
}

// The bytes typed reach the program as keys: a sequence, a UTF-8
// character, a lone ESC once its gap is over. While the window is too small
// only the notice's ways out count: Q quits, Ctrl-C breaks, the rest is
// dropped unseen.
TEST(Terminal, TypedBytesComeAsKeys) {
  const struct {
    const char* what;
    int rows, cols;
    std::string_view typed;
    std::vector<Key> keys;
  } cases[] = {
      {"keys",
       25,
       80,
       "\033[1;5D\303\251\033",
       {Extended(key::kCtrlLeft), Plain(130), Plain(key::kEsc)}},
      {"too small: q", 20, 60, "x\033OAq", {StopFor(StopRequest::Quit)}},
      {"too small: Q", 20, 60, "Q", {StopFor(StopRequest::Quit)}},
      {"too small: Ctrl-C", 20, 60, "\003", {StopFor(StopRequest::Break)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::Pty pty(c.rows, c.cols);
    auto backend = MakeTerminalBackend({pty.slave(), pty.slave(), "xterm-256color"});
    ASSERT_TRUE(backend);
    pty.Type(c.typed);
    for (const Key& key : c.keys) EXPECT_EQ(backend->WaitInput(), key);
    EXPECT_FALSE(backend->PollInput().has_value());
    backend->Shutdown();
  }
}

bool Blank(const VtScreen& vt) {
  for (const VtCell& cell : vt.cells) {
    if (cell.glyph != " ") return false;
  }
  return true;
}

// Nothing to go back to on a terminal without an alternate screen: the last
// screen is cleared and the cursor put at its top left, so that the shell's
// prompt is not left amid it.
TEST(Terminal, WithoutAnAlternateScreenTheScreenIsClearedAtTheEnd) {
  for (const char* term : {"linux", "vt100"}) {
    SCOPED_TRACE(term);
    test::Pty pty;
    auto backend = MakeTerminalBackend({pty.slave(), pty.slave(), term});
    ASSERT_TRUE(backend);
    Console c;
    InitConsole(c, *backend);
    WriteAt(c, 30, 12, 0x1F, "the last screen");
    Present(c);
    VtScreen vt(25, 80, true, true);
    Feed(vt, pty.Output());
    ASSERT_FALSE(Blank(vt));
    backend->Shutdown();
    Feed(vt, pty.Output());
    EXPECT_TRUE(Blank(vt));
    EXPECT_EQ(vt.row, 0);
    EXPECT_EQ(vt.col, 0);
  }
}

// Mouse reporting goes on with the screen only when asked for, and off
// whenever the screen is given back: for a child, and at the end. Without
// the option no mouse mode is ever set, so the terminal's selection works.
TEST(Terminal, MouseReportingOnlyWhenAskedAndOnlyWhileTheScreenIsOurs) {
  constexpr std::string_view kOn = "\x1b[?1000h\x1b[?1006h", kOff = "\x1b[?1006l\x1b[?1000l";
  for (bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "with the mouse" : "without");
    test::Pty pty;
    auto backend = MakeTerminalBackend({pty.slave(), pty.slave(), "xterm-256color", mouse});
    ASSERT_TRUE(backend);
    Console c;
    InitConsole(c, *backend);
    Present(c);
    const std::string start = pty.Output();
    backend->Suspend();
    const std::string lent = pty.Output();
    backend->Resume();
    Present(c);
    const std::string resumed = pty.Output();
    backend->Shutdown();
    const std::string end = pty.Output();
    if (!mouse) {
      for (const std::string& out : {start, lent, resumed, end})
        EXPECT_EQ(out.find("\x1b[?100"), std::string::npos);
      continue;
    }
    EXPECT_NE(start.find(kOn), std::string::npos);
    EXPECT_NE(lent.find(kOff), std::string::npos);
    EXPECT_EQ(lent.find(kOn), std::string::npos);
    EXPECT_NE(resumed.find(kOn), std::string::npos);
    EXPECT_NE(end.find(kOff), std::string::npos);
  }
}

}  // namespace
}  // namespace tome
