// The mouse, for those who ask for it: the wheel on the page, the option
// that asks, and the dialogues that take no notice of it.
#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/info_args.h"
#include "support/case_name.h"
#include "support/key_support.h"
#include "support/start_support.h"

namespace tome::test {
namespace {

struct WheelCase {
  const char* name;
  std::vector<Key> events;
  int top;  // from line 60 of 200
};

class PageMouse : public ::testing::TestWithParam<WheelCase> {};

TEST_P(PageMouse, TheWheelScrollsThreeLinesANotch) {
  Session s;
  s.doc.AddNumberedLines(200);
  Reader& r = s.Start();
  r.view.TopLine = 60;
  for (const Key& k : GetParam().events) s.backend.Push(k);
  s.backend.PushKey('Q');
  CommandLoop(r);
  EXPECT_EQ(r.view.TopLine, GetParam().top);
  EXPECT_EQ(s.backend.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Events, PageMouse,
    ::testing::Values(WheelCase{"down", {WheelDown()}, 63},
                      WheelCase{"down twice", {WheelDown(), WheelDown()}, 66},
                      WheelCase{"up", {WheelUp()}, 57},
                      WheelCase{"a click chooses nothing", {ClickAt(1, 10)}, 60},
                      WheelCase{"a release does nothing",
                                {MouseAt(MouseReport::Button::WheelDown, 1, 1, true)},
                                60}),
    [](const auto& param) { return CaseName(param.index, param.param.name); });

TEST(PageMouseEdges, TheWheelStopsAtTheEnds) {
  Session s;
  s.doc.AddNumberedLines(200);
  Reader& r = s.Start();
  r.view.TopLine = 2;
  s.backend.Push(WheelUp());
  s.backend.PushKey('Q');
  CommandLoop(r);
  EXPECT_EQ(r.view.TopLine, 1);
}

// A question and the line editor read keys only: a notch or a click among
// the keys leaves the answer as the keys make it.
TEST(DialogueMouse, TheQuitQuestionTakesNoNotice) {
  Session s;
  s.doc.AddNumberedLines(50);
  Reader& r = s.Start();
  s.backend.Push(WheelDown());
  s.backend.Push(ClickAt(15, 25));
  s.backend.PushKey('N');
  QuitPrompt(r);
  EXPECT_FALSE(ExitRequested(r));
  EXPECT_EQ(s.backend.Pending(), 0u);
}

TEST(DialogueMouse, TheLineEditorTakesNoNotice) {
  Session s;
  s.doc.AddNumberedLines(50);
  Reader& r = s.Start();
  s.backend.PushKey('F');
  s.backend.PushText("line");
  s.backend.Push(WheelUp());
  s.backend.Push(ClickAt(3, 25));
  s.backend.PushText(" 30\r");
  s.backend.Push(WheelDown());
  s.backend.PushKey('\r');
  s.backend.PushKey('Q');
  CommandLoop(r);
  EXPECT_EQ(r.output.search.SearchText, "line 30");
  EXPECT_EQ(r.view.TopLine, 20);  // line 30 on row 12
}

TEST(MouseOption, AskedForOnTheCommandLineOrInTheEnvironment) {
  const struct {
    std::vector<std::string> args;
    const char* env;
    bool mouse;
    std::vector<std::string> left;  // what the colour scheme sees
  } cases[] = {
      {{}, nullptr, false, {}},
      {{"--mouse"}, nullptr, true, {}},
      {{"--mouse", "7"}, nullptr, true, {"7"}},
      {{"7", "--mouse"}, nullptr, true, {"7"}},
      {{"7"}, "1", true, {"7"}},
      {{}, "0", false, {}},
      {{}, "", false, {}},
      {{}, "yes", false, {}},
      {{"--mouse=1"}, nullptr, false, {"--mouse=1"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    SCOPED_TRACE(::testing::PrintToString(c.args) + (c.env ? c.env : "(unset)"));
    EXPECT_EQ(TakeMouseOption(args, c.env), c.mouse);
    EXPECT_EQ(args, c.left);
  }
}

}  // namespace
}  // namespace tome::test
