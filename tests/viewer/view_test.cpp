// The last line on the screen, the current section and the marked block.
#include <gtest/gtest.h>

#include "support/case_name.h"
#include "support/doc_support.h"
#include "viewer/moves.h"
#include "viewer/page.h"
#include "viewer/view.h"

namespace tome::test {
namespace {

// Checks what the reader derives from its top line: the section it is in, the last line on the
// screen and the extent of the marked block. The section and last-line tests only open the reader
// and set TopLine, as nothing need be drawn. The block tests start it, mark a block and then move,
// because the block follows the last line on the screen at every move. CurrentSectionFirst also
// stores the section's number in the view, so the number is read after that call.
struct SectionCase {
  Word top;
  Word first, last, index;
};

class CurrentSection : public ::testing::TestWithParam<SectionCase> {};

TEST_P(CurrentSection, BoundsOfTheSectionHoldingTopLine) {
  ViewerSession s;
  s.doc.AddNumberedLines(120);
  for (Word start : {5, 40, 90}) s.doc.AddSection(start);
  Viewer& r = s.Open();
  r.view.TopLine = GetParam().top;
  EXPECT_EQ(CurrentSectionFirst(r), GetParam().first);
  EXPECT_EQ(r.view.SectionIndex, GetParam().index);
  EXPECT_EQ(CurrentSectionLast(r), GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(Starts5_40_90, CurrentSection,
                         ::testing::Values(SectionCase{1, 5, 39, 1}, SectionCase{5, 5, 39, 1},
                                           SectionCase{39, 5, 39, 1}, SectionCase{40, 40, 89, 2},
                                           SectionCase{89, 40, 89, 2}, SectionCase{90, 90, 120, 3},
                                           SectionCase{120, 90, 120, 3}),
                         [](const auto& p) {
                           return CaseName(p.index, "top " + std::to_string(p.param.top));
                         });

TEST(CurrentSectionEdges, NoSectionsIsTheWholeDocument) {
  ViewerSession s;
  s.doc.AddNumberedLines(30);
  Viewer& r = s.Open();
  r.view.TopLine = 12;
  EXPECT_EQ(CurrentSectionFirst(r), 1);
  // Sections count from 1; 0 stands for a document without them.
  EXPECT_EQ(r.view.SectionIndex, 0);
  EXPECT_EQ(CurrentSectionLast(r), 30);
}

TEST(CurrentSectionEdges, OneSectionAboveItsStartRunsToTheEnd) {
  ViewerSession s;
  s.doc.AddNumberedLines(30);
  s.doc.AddSection(10);
  Viewer& r = s.Open();
  r.view.TopLine = 3;
  // The section begins below the top line here: the result is its start, not the line the view is
  // on.
  EXPECT_EQ(CurrentSectionFirst(r), 10);
  EXPECT_EQ(CurrentSectionLast(r), 30);
}

TEST(BottomLine, StopsAtTheLastLine) {
  ViewerSession s;
  s.doc.AddNumberedLines(30);
  Viewer& r = s.Open();
  r.view.TopLine = 1;
  EXPECT_EQ(BottomLine(r), 23);
  r.view.TopLine = 20;
  EXPECT_EQ(BottomLine(r), 30);
}

// Output of a marked block only, of at most 10 lines.
class LimitedBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    s.doc.AddNumberedLines(300);
    s.doc.header->OutputPermission = 3;
    s.doc.header->MaxBlockLines.set(10);
    Viewer& r = s.Start();
    // Line 100 is the last line on the screen.
    r.view.TopLine = 78;
    // The block starts at the last line on the screen, not the top one, so TopLine must be set
    // before this call.
    MarkBlock(r);
  }
  ViewerSession s;
};

TEST_F(LimitedBlock, GrowsToTheLimitAndStaysThere) {
  Viewer& r = *s.reader;
  EXPECT_EQ(r.view.BlockStart, 100);
  EXPECT_EQ(r.view.BlockEnd, 100);
  for (int i = 0; i < 9; ++i) ScrollDownLine(r);
  // Nine moves bring the last line to 109, and 100..109 are the ten lines allowed.
  EXPECT_EQ(r.view.BlockEnd, 109);
  for (int i = 0; i < 30; ++i) ScrollDownLine(r);
  EXPECT_EQ(r.view.BlockStart, 100);
  EXPECT_EQ(r.view.BlockEnd, 109);
}

TEST_F(LimitedBlock, UpwardsTheAnchorBecomesTheEnd) {
  Viewer& r = *s.reader;
  for (int i = 0; i < 4; ++i) ScrollUpLine(r);
  // The last line on the screen is now 96, above the anchor, so the ends change places and the
  // start stays the smaller number.
  EXPECT_EQ(r.view.BlockStart, 96);
  EXPECT_EQ(r.view.BlockEnd, 100);
}

TEST(MarkedBlock, FollowsTheViewWithoutALimit) {
  ViewerSession s;
  s.doc.AddNumberedLines(300);
  s.doc.header->OutputPermission = 2;
  Viewer& r = s.Start();
  MarkBlock(r);
  PageDown(r);
  PageDown(r);
  EXPECT_EQ(r.view.BlockStart, 23);
  // Each page moves 22 lines, one less than it shows: the last line goes from 23 to 45 and then
  // 67.
  EXPECT_EQ(r.view.BlockEnd, 67);
  // A second call while a block is marked removes the mark.
  MarkBlock(r);
  EXPECT_FALSE(r.view.BlockMarked);
}

}  // namespace
}  // namespace tome::test
