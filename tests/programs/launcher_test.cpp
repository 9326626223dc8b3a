// The launcher: which lines of the page it offers, the selection bar, the
// highlight and its wrapping, the keys that end it, and the page afterwards.
#include "programs/launcher.h"

#include <gtest/gtest.h>

#include "programs/run_support.h"
#include "viewer/modal.h"
#include "viewer/page.h"

namespace tome::test {
namespace {

using key::kDown, key::kEnter, key::kEsc, key::kLeft, key::kRight, key::kUp;

// Exactly 80 characters. The tests compare it with the whole bottom row, so the blanks at both
// ends count.
const std::string kBar =
    " Select program to execute with arrow keys, Press Enter or X to execute, or Esc ";

// Lines 1-40, the program lines `one` on 3 and `two` on 7 (both -P, so
// that nothing waits after them), the programs themselves on PATH.
struct LauncherSession : RunSession {
  // `rows` starts at the height the session was built with, so that the first resize in Launch
  // knows which way to go.
  explicit LauncherSession(bool colour = true, int height = 25)
      : RunSession(height, colour), rows(height) {
    for (const char* name : {"one", "two", "three"}) Program(name);
  }
  // Builds the document and starts the reader. A listed line takes the place of the plain "Line
  // n". Where two entries give the same number the later one wins, and a number above `lines`
  // never gets into the document.
  Reader& StartWith(std::vector<std::pair<Word, std::string>> programLines, int lines = 40) {
    for (int n = 1; n <= lines; ++n) {
      std::string text = "Line " + std::to_string(n);
      for (const auto& [at, line] : programLines) {
        if (at == n) text = line;
      }
      doc.AddLine(text);
    }
    return Start();
  }
  // Line n stands on screen row n + 1 while the page is at its top, so these two are on rows 4 and
  // 8.
  Reader& StartTwo() {
    return StartWith({{3, "[X -P One:one]First"}, {7, "[X -P Two:two]Second"}});
  }
  // The programs that ran, in order.
  std::vector<std::string> Ran() const {
    std::vector<std::string> ran;
    for (const std::string& said : backend.lent) {
      // The prefix is 16 characters long, so "clear Executing one" gives "one". Nothing here
      // clears the list, so it holds the runs of the whole session and not only those of the last
      // launch.
      if (said.rfind("clear Executing ", 0) == 0) ran.push_back(said.substr(16));
    }
    return ran;
  }
  // Presses X with the keys given queued; the frame shown while each waited.
  // Key::Resize stands for the window changing from 25 rows to 50 or back.
  void Launch(std::vector<Key> keys) {
    for (Key k : keys) {
      if (k != Key::Resize) {
        backend.Push(k);
        continue;
      }
      // Any height but 25 goes to 25, so a session begun with 50 rows shrinks at its first resize.
      rows = rows == 25 ? 50 : 25;
      backend.PushResize(rows);
    }
    // Noted after the keys are queued and before the launcher runs, so that Frame(0) is the first
    // frame of this launch, whatever was shown earlier.
    shownBefore = backend.shown.size();
    ProgramLauncher(*reader, reader->programs);
    // A stopping reader is not redrawn. AStopEndsTheSelectionAtOnce relies on this to find the
    // selection bar still there.
    if (!Stopping(*reader)) DrawScreen(*reader);  // as the command loop does
  }
  const std::vector<Cell>& Frame(std::size_t k) const { return backend.shown.at(shownBefore + k); }
  std::string FrameAttrs(std::size_t k, int row) const {
    return backend.ShownAttrs(static_cast<int>(shownBefore + k), row);
  }
  std::size_t shownBefore = 0;
  int rows;
};

// With a single program line there is nothing to choose: no key is queued, and no frame may be
// added.
TEST(Launcher, OneProgramLineRunsAtOnce) {
  LauncherSession s;
  Reader& r = s.StartWith({{5, "[X -P Only:one]Just one"}});
  const std::vector<Cell> page = r.console.cells;
  s.Launch({});
  EXPECT_EQ(s.Ran(), std::vector<std::string>{"one"});
  EXPECT_EQ(s.backend.shown.size(), s.shownBefore) << "no key was waited for";
  EXPECT_EQ(r.console.cells, page) << "the page and the bars as they were";
}

TEST(Launcher, SeveralShowTheBarAndTheArrowsMoveRoundThem) {
  LauncherSession s;
  Reader& r = s.StartTwo();
  const std::vector<Cell> page = r.console.cells;
  s.Launch({Extended(kDown), Extended(kRight), Extended(kUp), Extended(kLeft), Plain(kEsc)});
  const std::string lit(kScreenCols, '\x30'), plain(kScreenCols, '\x07');
  const int one = 4, two = 8;  // their screen rows
  // Frame 0 is shown before any key is read, and each arrow adds one, so five keys give five
  // frames. With two lines, Down goes from one to two, Right wraps back to one, Up wraps to two
  // and Left returns to one.
  const struct {
    int lit, unlit;
  } frames[] = {{one, two}, {two, one}, {one, two}, {two, one}, {one, two}};
  for (std::size_t k = 0; k < std::size(frames); ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    EXPECT_EQ(s.backend.ShownRow(static_cast<int>(s.shownBefore + k), 25), kBar);
    EXPECT_EQ(s.FrameAttrs(k, 25), std::string(kScreenCols, '\x4E'));
    EXPECT_EQ(s.FrameAttrs(k, frames[k].lit), lit);
    EXPECT_EQ(s.FrameAttrs(k, frames[k].unlit), plain);
  }
  EXPECT_EQ(s.backend.ShownRow(static_cast<int>(s.shownBefore), one).substr(0, 5), "First")
      << "the highlight keeps the characters";
  EXPECT_TRUE(s.Ran().empty());
  EXPECT_EQ(r.console.cells, page) << "Esc leaves the page and the bars as they were";
}

TEST(Launcher, TheKeysThatEndTheSelection) {
  // The extended codes 13, 27, 88 and 120 have the numbers of the plain Enter, Esc, X and x. They
  // end the selection too, but run nothing, even 13 and 88. No Esc follows them in the queue, so
  // the key itself must do the ending.
  const struct {
    const char* what;
    std::vector<Key> keys;
    std::vector<std::string> ran;
  } cases[] = {
      {"Enter", {Plain(kEnter)}, {"one"}},
      {"x", {Extended(kDown), Plain('x')}, {"two"}},
      {"X", {Plain('X')}, {"one"}},
      {"Esc", {Plain(kEsc)}, {}},
      {"other keys pass", {Plain('a'), Extended(key::kF1), Plain(' '), Plain(kEnter)}, {"one"}},
      {"extended 13", {Extended(13)}, {}},
      {"extended 27", {Extended(27)}, {}},
      {"Shift-F5, extended 88", {Extended(88)}, {}},
      {"Alt-1, extended 120", {Extended(120)}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LauncherSession s;
    s.StartTwo();
    s.Launch(c.keys);
    EXPECT_EQ(s.Ran(), c.ran);
    EXPECT_EQ(s.backend.Pending(), 0u) << "each key was read";
  }
}

// The wheel moves the highlight as Down and Up do; a click on a program
// line runs it, a click on any other row does nothing. Lines 3 and 7 stand
// on rows 4 and 8.
TEST(Launcher, TheMouse) {
  // A click counts over the whole row: column 40 is far past the label "Second". It also goes
  // before the highlight: after one wheel step down two is lit, yet the click on row 4 runs one.
  // The right button is passed over, so Enter still finds one lit.
  const struct {
    const char* what;
    std::vector<Key> events;
    std::vector<std::string> ran;
  } cases[] = {
      {"wheel down", {WheelDown(), Plain(kEnter)}, {"two"}},
      {"wheel up goes round", {WheelUp(), Plain(kEnter)}, {"two"}},
      {"wheel down twice goes round", {WheelDown(), WheelDown(), Plain(kEnter)}, {"one"}},
      {"click on the second", {ClickAt(40, 8)}, {"two"}},
      {"click on the first", {WheelDown(), ClickAt(1, 4)}, {"one"}},
      {"click on a plain line", {ClickAt(1, 5), Plain(kEsc)}, {}},
      {"click on the bars", {ClickAt(1, 1), ClickAt(1, 25), Plain(kEsc)}, {}},
      {"right button", {MouseAt(MouseReport::Button::Right, 1, 8), Plain(kEnter)}, {"one"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LauncherSession s;
    s.StartTwo();
    s.Launch(c.events);
    EXPECT_EQ(s.Ran(), c.ran);
    EXPECT_EQ(s.backend.Pending(), 0u);
  }
}

TEST(Launcher, OnlyLinesBeginningWithTheTagAreOffered) {
  LauncherSession s;
  // A run-coded line whose two runs read "[X".
  const std::string runs = std::string("\x00[\x01X\x01", 5);
  Reader& r = s.StartWith({{2, "[x -P lower case:one]"},
                           {3, " [X -P a blank first:one]"},
                           {4, "text [X -P later:one]"},
                           {5, runs + ":one]"},
                           {24, "[X -P just below the page:one]"}});
  const std::vector<Cell> page = r.console.cells;
  s.Launch({});
  EXPECT_TRUE(s.Ran().empty());
  EXPECT_EQ(r.console.cells, page);
  EXPECT_FALSE(IsProgramLine(r, 41)) << "past the last line";
  ScrollDownLine(r);
  s.Launch({});
  EXPECT_EQ(s.Ran(), std::vector<std::string>{"one"}) << "scrolled onto the page";
}

// Without colour the bar and the highlight share the attribute 0x70, where the colour screen has
// 0x4E and 0x30.
TEST(Launcher, MonochromeBarAndHighlight) {
  LauncherSession s(false);
  s.StartTwo();
  s.Launch({Plain(kEsc)});
  EXPECT_EQ(s.FrameAttrs(0, 25), std::string(kScreenCols, '\x70'));
  EXPECT_EQ(s.FrameAttrs(0, 4), std::string(kScreenCols, '\x70'));
}

TEST(Launcher, AResizeRedrawsTheSelection) {
  LauncherSession s;
  s.StartWith({{3, "[X -P One:one]"}, {20, "[X -P Two:two]"}, {40, "[X -P Three:three]"}}, 60);
  s.Launch({Key::Resize, Extended(kUp), Key::Resize, Plain(kEnter)});
  EXPECT_EQ(s.FrameAttrs(2, 41), std::string(kScreenCols, '\x30')) << "Up went round to 40";
  EXPECT_EQ(s.backend.ShownRow(static_cast<int>(s.shownBefore + 3), 25), kBar);
  EXPECT_EQ(s.FrameAttrs(3, 4), std::string(kScreenCols, '\x30')) << "40 left: 3 again";
  EXPECT_EQ(s.Ran(), std::vector<std::string>{"one"});
}

TEST(Launcher, AResizeThatLeavesNoProgramLineEndsItAtTheNextKey) {
  LauncherSession s(true, 50);
  s.StartWith({{30, "[X -P Two:two]"}, {40, "[X -P Three:three]"}}, 60);
  s.Launch({Key::Resize, Plain(kEnter)});
  EXPECT_TRUE(s.Ran().empty());
  EXPECT_EQ(s.backend.Pending(), 0u);
}

TEST(Launcher, AStopEndsTheSelectionAtOnce) {
  LauncherSession s;
  Reader& r = s.StartTwo();
  s.backend.PushBreak();
  s.Launch({});
  EXPECT_TRUE(Stopping(r));
  EXPECT_TRUE(s.Ran().empty());
  EXPECT_EQ(s.backend.ShownRow(-1, 25), kBar) << "left as it stood, for the end to close";
}

}  // namespace
}  // namespace tome::test
