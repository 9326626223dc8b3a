// The characters a search found, through the command loop: they stay while
// the page only moves by a line or something is shown over it and taken
// away, and go with every fresh page, with a resize, and once their line has
// left the page (scrolled back, it comes without them).
#include <gtest/gtest.h>

#include <vector>

#include "app/commands.h"
#include "support/start_support.h"

namespace tome::test {
namespace {

constexpr Byte kFound = 0x30;  // FoundAttr on a colour display

struct FoundCase {
  const char* name;
  std::vector<Key> commands;  // each through the loop's dispatch and draw
  std::vector<Key> answers;   // what the commands' own questions and windows read
  int row;                    // where "needle" then stands highlighted; 0: nowhere
};

std::vector<Key> Times(int n, Key key) {
  return std::vector<Key>(static_cast<std::size_t>(n), key);
}

std::vector<Key> Then(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The row whose columns 5-10 alone are in FoundAttr; 0 when no row has any.
int FoundRow(const Session& s) {
  const std::string expected =
      std::string(4, '\0') + std::string(6, static_cast<char>(kFound)) + std::string(70, '\0');
  for (int row = 1; row <= s.reader->console.ScreenRows; ++row) {
    std::string marked = s.Attrs(row);
    for (char& a : marked) a = a == static_cast<char>(kFound) ? a : '\0';
    if (marked == expected) return row;
    if (marked != std::string(80, '\0')) return -row;  // highlighted, but not as found
  }
  return 0;
}

class FoundHighlight : public ::testing::TestWithParam<FoundCase> {};

// "needle" on line 30 of 100: found, the page starts at line 20 and it
// stands on row 12.
TEST_P(FoundHighlight, StaysOrGoesAsTheCommandLeavesThePage) {
  const FoundCase& c = GetParam();
  Session s;
  s.doc.AddNumberedLines(29);
  s.doc.AddLine("the needle");
  s.doc.AddNumberedLines(70);
  Reader& r = s.Start();
  s.backend.PushText("needle");
  s.backend.PushKey(key::kEnter);
  s.backend.PushKey(key::kEnter);
  RunCommandKey(r, Plain('F'));
  ASSERT_EQ(FoundRow(s), 12);
  for (Key k : c.answers) s.backend.Push(k);
  for (Key k : c.commands) RunCommandKey(r, k);
  EXPECT_EQ(FoundRow(s), c.row);
}

const Key kDown = Extended(key::kDown), kUp = Extended(key::kUp);

INSTANTIATE_TEST_SUITE_P(
    Commands, FoundHighlight,
    ::testing::Values(
        FoundCase{"KeyWithoutACommand", {Plain('z')}, {}, 12},
        FoundCase{"DownMovesItUp", {kDown}, {}, 11}, FoundCase{"UpMovesItDown", {kUp}, {}, 13},
        FoundCase{"SpaceMovesItUp", {Plain(' ')}, {}, 11},
        FoundCase{"ToTheFirstTextRowAndBack", Then(Times(10, kDown), Times(10, kUp)), {}, 12},
        FoundCase{"OffTheTopAndBack", Then(Times(11, kDown), Times(11, kUp)), {}, 0},
        FoundCase{"ToTheLastTextRowAndBack", Then(Times(12, kUp), Times(12, kDown)), {}, 12},
        FoundCase{"OffTheBottomAndBack", Then(Times(13, kUp), Times(13, kDown)), {}, 0},
        FoundCase{"InfoWindowOverIt", {Plain('I')}, {Plain('z')}, 12},
        FoundCase{"QuitAnsweredNo", {Plain(key::kEsc)}, {Plain('N')}, 12},
        FoundCase{"BookmarkSet", {Plain('S')}, {}, 12},
        FoundCase{"LeftAtTheFirstColumn", {Extended(key::kLeft)}, {}, 12},
        FoundCase{"RepeatFindsNoMore", {Plain('R')}, {}, 12},
        FoundCase{"FindCancelled", {Plain('F')}, {Plain(key::kEsc)}, 12},
        FoundCase{"PageDown", {Extended(key::kPgDn)}, {}, 0},
        FoundCase{"PageUpAndDownAgain", {Extended(key::kPgUp), Extended(key::kPgDn)}, {}, 0},
        FoundCase{"OneColumnRightAndBack", {Extended(key::kRight), Extended(key::kLeft)}, {}, 0},
        FoundCase{"MarkBlock", {Plain('B')}, {}, 0},
        FoundCase{"ResizeUnderTheInfoWindow", {Plain('I')}, {ResizeTo(25), Plain('z')}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tome::test
