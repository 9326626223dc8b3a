// Every modal state meets a resize and a stop in the same way: after a
// resize it shows the screen it would draw fresh at the new size; a break
// unwinds it to the end of the run, which gives the terminal back, writes
// "^C" and ends with 255 (a quit from the too-small notice: with 0).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/startup.h"
#include "menus/help.h"
#include "support/fs_support.h"
#include "support/start_support.h"
#include "viewer/modal.h"

namespace tome::test {
namespace {

// A prompt on the instruction bar over the page, as the prompts to come.
void PromptOnTheBar(Reader& r) {
  std::string text;
  Key exitKey;
  PromptField(r.console, 1, 0, 20, "Find: ", text, exitKey);
}

struct ModalState {
  const char* name;
  bool sections;                       // a manual with a menu, shown at start-up
  bool helpFile;                       // HELP.DOC where start-up finds it
  std::vector<Key> keys;               // from the first page into the state
  const char* sign;                    // what its screen shows
  void (*run)(Reader&) = CommandLoop;  // what the keys go to
};

const Key kEnter = Plain(key::kEnter), kEsc = Plain(key::kEsc);

const ModalState kStates[] = {
    {"page", false, false, {}, "Line 1 "},
    {"start-up menu", true, false, {}, "Select with arrow keys"},
    {"section menu", true, false, {kEnter, Plain('m'), Extended(key::kDown)}, "Select with"},
    {"menu quit box", true, false, {kEnter, Plain('m'), kEsc}, "Quit ? (Y/N)"},
    {"info window", false, false, {Plain('i')}, "About"},
    {"help window", false, true, {Extended(key::kF1)}, "Esc: leave"},
    {"message", false, false, {Plain('h')}, "Cannot find HELP.DOC"},
    {"quit question", false, false, {kEsc}, "Quit? (Y/N) Y"},
    {"search text", false, false, {Plain('f'), Plain('x')}, "Text to find: x"},
    {"search range", false, false, {Plain('f'), Plain('x'), kEnter}, "<G>lobal or <L>ocal"},
    {"output range", false, false, {Plain('t')}, "<W>hole manuscript"},
    {"program selection", false, false, {Plain('x')}, "Select program to execute"},
    {"file name", false, false, {Plain('t'), Plain('w')}, "Filename to send to:"},
    {"prompt field",
     false,
     false,
     {Plain('a'), Plain('b'), Extended(key::kLeft)},
     "Find: ab",
     PromptOnTheBar},
};

// Whether a screen shows the text on one of its rows.
bool Shows(const std::vector<Cell>& screen, std::string_view text) {
  std::string chars;
  for (std::size_t i = 0; i < screen.size(); ++i) {
    chars += static_cast<char>(screen[i].ch);
    if ((i + 1) % kScreenCols == 0) chars += '\n';
  }
  return chars.find(text) != std::string::npos;
}

// A whole run, as RunViewer makes it, with the state's keys and then the
// events given; the help file is found only where the state wants one.
struct ModalRun : Session {
  ModalRun(const ModalState& state, int rows, std::initializer_list<Key> events) : Session(rows) {
    doc.SetTitle("Modal");
    doc.AddInfoLine("About");
    doc.AddNumberedLines(10);
    doc.AddLine("[X -P One:one]First");  // two program lines on the first page
    doc.AddLine("[X -P Two:two]Second");
    doc.AddNumberedLines(190);
    if (state.sections) {
      doc.AddTitledSection("One", 1);
      doc.AddTitledSection("Two", 100);
    }
    for (Key k : state.keys) backend.Push(k);
    for (const Key& e : events) backend.PushEvent(e);
    Reader& r = Open();
    TempDir dir;
    if (state.helpFile) dir.Write(kHelpFileName, "F1: Help\nEsc: leave\n");
    ScopedCwd cwd(dir.path());
    ScopedEnv path("PATH", "");
    testing::internal::CaptureStdout();
    StartViewer(r);
    state.run(r);
    EndViewer(r);
    out = testing::internal::GetCapturedStdout();
  }
  // What was shown while the last key was awaited.
  const std::vector<Cell>& LastScreen() const { return backend.shown.back(); }
  ShownCursor LastCursor() const { return backend.cursors.back(); }
  std::string out;  // what the run wrote on standard output
};

// The rows of the last screens that differ, both ways, for a failure's message.
std::string RowsThatDiffer(const ModalRun& a, const ModalRun& b, int rows) {
  std::string text;
  for (int row = 1; row <= rows; ++row) {
    const RecordingBackend &x = a.backend, &y = b.backend;
    if (x.ShownRow(-1, row) == y.ShownRow(-1, row) &&
        x.ShownAttrs(-1, row) == y.ShownAttrs(-1, row))
      continue;
    text += "\nrow " + std::to_string(row) + ":\n  " + x.ShownRow(-1, row) + "\n  " +
            y.ShownRow(-1, row);
  }
  return text;
}

const Key kBreak = StopFor(StopRequest::Break);

Key Resize(int rows) {
  return ResizeTo(rows);
}

TEST(ModalStates, AfterAResizeTheScreenIsTheOneDrawnFreshAtTheNewSize) {
  for (const ModalState& state : kStates) {
    for (auto [from, to] : {std::pair{25, 40}, std::pair{40, 24}}) {
      const ModalRun resized(state, from, {Resize(to), kBreak});
      const ModalRun fresh(state, to, {kBreak});
      const std::string what = std::string(state.name) + ", " + std::to_string(from) + " to " +
                               std::to_string(to) + " rows";
      EXPECT_TRUE(Shows(fresh.LastScreen(), state.sign)) << what << ": not in the state";
      EXPECT_EQ(resized.LastScreen().size(), 80u * to) << what;
      EXPECT_TRUE(resized.LastScreen() == fresh.LastScreen())
          << what << RowsThatDiffer(resized, fresh, to);
      EXPECT_EQ(resized.LastCursor(), fresh.LastCursor()) << what;
    }
  }
}

// Redraw: the bars and the page, then the open scopes bottom up; a scope
// that covers the whole screen hides what lies under it.
TEST(ModalStates, ARedrawDrawsThePageThenTheOpenScopes) {
  Session s;
  s.doc.AddNumberedLines(50);
  Reader& r = s.Start();
  Console& c = r.console;
  const auto stale = [&] { FillRect(c, 1, 1, kScreenCols, ScreenRows(r), 7, 0, '#'); };
  const DrawScope low(c, [&] { WriteAt(c, 1, 10, 0x70, "low"); });
  const DrawScope high(c, [&] { WriteAt(c, 2, 10, 0x70, "HIGH"); });
  stale();
  Redraw(r);
  EXPECT_EQ(s.Row(1).find('#'), std::string::npos) << "the title bar";
  EXPECT_EQ(s.Row(2).substr(0, 7), "Line 1 ");
  EXPECT_EQ(s.Row(10).substr(0, 5), "lHIGH") << "the higher scope over the lower";
  EXPECT_EQ(s.Row(25).substr(0, 4), " L: ");
  {
    const DrawScope whole(
        c, [&] { WriteAt(c, 1, 12, 0x70, "whole"); }, DrawScope::Covers::Whole);
    stale();
    Redraw(r);
    EXPECT_EQ(s.Row(2).substr(0, 7), "#######") << "nothing under the covering scope";
    EXPECT_EQ(s.Row(10).substr(0, 5), "#####");
    EXPECT_EQ(s.Row(12).substr(0, 5), "whole");
  }
  stale();
  Redraw(r);
  EXPECT_EQ(s.Row(12).substr(0, 7), "Line 11") << "the closed scope is gone";
}

// A break, or the quit the too-small notice allows.
struct StopCase {
  Key event;
  int exitCode;
  const char* written;
};

TEST(ModalStates, AStopUnwindsAtOnceToTheEndOfTheRun) {
  const StopCase stops[] = {{kBreak, 255, "^C\r\n"}, {StopFor(StopRequest::Quit), 0, ""}};
  for (const StopCase& stop : stops) {
    for (const ModalState& state : kStates) {
      const ModalRun run(state, 25, {stop.event, Plain('x')});
      const std::string what =
          std::string(state.name) + ", exit code " + std::to_string(stop.exitCode);
      const Reader& r = *run.reader;
      EXPECT_EQ(run.backend.Pending(), 1u) << what << ": nothing read after the stop";
      EXPECT_EQ(r.exitCode, stop.exitCode) << what;
      EXPECT_EQ(run.backend.shutdowns, 1) << what;
      EXPECT_EQ(run.out, stop.written) << what;
      EXPECT_EQ(r.console.PopupDepth, 0) << what << ": what was open is closed";
    }
  }
}

// Tells, on standard error, when the terminal was given back.
struct TellingBackend : RecordingBackend {
  void Shutdown() override { std::fputs("terminal given back\n", stderr); }
};

[[noreturn]] void BreakAtTheQuitQuestion() {
  std::fflush(stdout);
  dup2(STDERR_FILENO, STDOUT_FILENO);  // so that the death test sees "^C"
  TestDocument doc;
  doc.AddNumberedLines(40);
  TellingBackend backend;
  backend.PushKey(key::kEsc);
  backend.PushBreak();
  auto r = MakeReader(doc, backend);
  StartWithoutHelp(*r);
  CommandLoop(*r);
  EndViewer(*r);
  std::exit(r->exitCode);  // as main returns it
}

TEST(BreakDeathTest, TheTerminalIsGivenBackBeforeTheCaretC) {
  EXPECT_EXIT(BreakAtTheQuitQuestion(), ::testing::ExitedWithCode(255),
              "terminal given back\n\\^C\r\n");
}

}  // namespace
}  // namespace tome::test
