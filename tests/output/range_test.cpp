// The range question of printing and file output under every output
// permission, with and without a marked block and sections.
#include <gtest/gtest.h>

#include "output/range.h"
#include "support/start_support.h"
#include "viewer/view.h"

namespace tome::test {
namespace {

// The check below compares from column 1 and appends the offered letter directly, so both the
// leading space and the single space at the end count.
const std::string kQuestion =
    " <W>hole manuscript, <S>ection, s<C>reen, or <M>arked text? (or Esc) ";
// Held without its closing full stop, because the comparison below adds the two leading spaces,
// the stop and the key prompt.
const std::string kNoBlock = "No text has been marked.  Press \"B\" to mark a block";

struct RangeCase {
  const char* name;
  // Stored in the document header before the session starts. In the table, 1 and 2 lead to the
  // question, while 3 allows the marked block alone and skips it.
  int permission;
  bool block;     // lines 40..50 marked, still following the view
  bool sections;  // sections start at 30 and 60; else none
  // Must hold exactly the keys the call reads, including one to dismiss the no-block message,
  // since the test ends by requiring an empty queue.
  std::vector<Key> keys;
  bool chosen;
  // Not compared when the choice is cancelled; those cases put 0, 0 here.
  int first, last;  // the range when chosen
  bool blockOutput;
  bool asked;    // the question stood on the bar
  bool noBlock;  // the no-block message was shown
};

class Range : public ::testing::TestWithParam<RangeCase> {};

// 100 lines, the page from line 35 (section 30..59 when there are sections).
TEST_P(Range, LinesChosen) {
  const RangeCase& c = GetParam();
  Session s;
  s.doc.header->OutputPermission = static_cast<Byte>(c.permission);
  s.doc.AddNumberedLines(100);
  if (c.sections) {
    s.doc.AddSection(30);
    s.doc.AddSection(60);
  }
  Reader& r = s.Start();
  r.view.TopLine = 35;
  // Values that no case expects as a result: an untouched range shows up as 7, and the true flag
  // has to be cleared by a choice that is not the block.
  r.output.range = {7, 8, true};
  if (c.block) r.view = {35, 0, true, true, 40, 40, 50};
  for (Key k : c.keys) s.backend.Push(k);
  const bool chosen = ChooseOutputRange(r, r.output.range);
  EXPECT_EQ(chosen, c.chosen);
  // Checked whatever the outcome, so cancelling with Esc has to end the marking too.
  EXPECT_FALSE(r.view.MarkingActive) << "the block stops following the view";
  EXPECT_EQ(r.view.BlockMarked, c.block) << "and stays marked";
  if (c.chosen) {
    EXPECT_EQ(r.output.range.OutFirst, c.first);
    EXPECT_EQ(r.output.range.OutLast, c.last);
    EXPECT_EQ(r.output.range.BlockOutput, c.blockOutput);
  } else {
    EXPECT_EQ(r.output.range.OutFirst, 7) << "the old range stays";
  }
  // The question and the message are gone from the bar by the time the call returns, so every
  // frame shown is searched for them.
  bool asked = false, noBlock = false;
  for (int f = 0; f < static_cast<int>(s.backend.shown.size()); ++f) {
    const std::string bar = s.backend.ShownRow(f, 25);
    // The offer is M with a block and S without one, even when there are no sections; Enter then
    // takes S and yields 1 to 100.
    asked |= bar.rfind(kQuestion + (c.block ? "M " : "S "), 0) == 0;
    noBlock |= bar.rfind("  " + kNoBlock + ".  Press any key.  ", 0) == 0;
  }
  EXPECT_EQ(asked, c.asked);
  EXPECT_EQ(noBlock, c.noBlock);
  EXPECT_EQ(s.Row(25).substr(0, 4), " L: ") << "the bar afterwards";
  EXPECT_EQ(s.backend.Pending(), 0u);
}

const Key kEnter = Plain(key::kEnter);
const Key kEsc = Plain(key::kEsc);

// Screen expects 35 to 57 because the page has 23 text rows: 35 + 23 - 1 = 57. Extended keys
// carrying the code of W or Esc must not count as those keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, Range,
    ::testing::Values(
        RangeCase{"Whole", 2, false, true, {Plain('w')}, true, 1, 100, false, true, false},
        RangeCase{"Section", 2, false, true, {Plain('S')}, true, 30, 59, false, true, false},
        RangeCase{"SectionWithoutSectionsIsWhole",
                  2,
                  false,
                  false,
                  {Plain('s')},
                  true,
                  1,
                  100,
                  false,
                  true,
                  false},
        RangeCase{"Screen", 1, false, true, {Plain('c')}, true, 35, 57, false, true, false},
        RangeCase{"Marked", 2, true, true, {Plain('m')}, true, 40, 50, true, true, false},
        RangeCase{"EnterTakesTheBlock", 2, true, true, {kEnter}, true, 40, 50, true, true, false},
        RangeCase{"EnterWithoutABlockTakesTheSection",
                  1,
                  false,
                  true,
                  {kEnter},
                  true,
                  30,
                  59,
                  false,
                  true,
                  false},
        RangeCase{"EnterWithoutBlockOrSectionsTakesTheWhole",
                  2,
                  false,
                  false,
                  {kEnter},
                  true,
                  1,
                  100,
                  false,
                  true,
                  false},
        RangeCase{"MarkedWithoutABlockCancels",
                  2,
                  false,
                  true,
                  {Plain('M'), Plain('x')},
                  false,
                  0,
                  0,
                  false,
                  true,
                  true},
        RangeCase{"EscCancels", 2, true, true, {kEsc}, false, 0, 0, false, true, false},
        RangeCase{"OtherKeysAreIgnored",
                  2,
                  false,
                  true,
                  {Plain('x'), Plain('Q'), Extended('W'), Extended(key::kEsc), Plain('w')},
                  true,
                  1,
                  100,
                  false,
                  true,
                  false},
        RangeCase{"OnlyTheBlockWithoutAsking", 3, true, true, {}, true, 40, 50, true, false, false},
        RangeCase{"OnlyTheBlockButNoneMarked",
                  3,
                  false,
                  true,
                  {Plain(' ')},
                  false,
                  0,
                  0,
                  false,
                  false,
                  true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(RangeScreen, StopsAtTheLastLine) {
  Session s;
  s.doc.AddNumberedLines(100);
  Reader& r = s.Start();
  r.view.TopLine = 90;
  s.backend.PushKey('C');
  ASSERT_TRUE(ChooseOutputRange(r, r.output.range));
  EXPECT_EQ(r.output.range.OutFirst, 90);
  EXPECT_EQ(r.output.range.OutLast, 100);
}

TEST(RangeBlock, NoLongerFollowsTheViewAfterTheQuestion) {
  Session s;
  s.doc.AddNumberedLines(100);
  Reader& r = s.Start();
  // The block is one line long, 23, and still follows the view, so any later growth shows in its
  // end.
  r.view = {1, 0, true, true, 23, 23, 23};
  s.backend.PushKey(key::kEsc);
  // The result is ignored: Esc cancels, and what matters is the state left in the view.
  ChooseOutputRange(r, r.output.range);
  r.view.TopLine = 60;
  // Run by hand after the page has moved to 60; with marking still active this is the step that
  // could carry the block's end along.
  UpdateMarkedBlock(r);
  EXPECT_EQ(r.view.BlockEnd, 23);
}

}  // namespace
}  // namespace tome::test
