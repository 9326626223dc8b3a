// The title bar, the instruction bar, the position indicator, the section
// title and the message on the bar.
#include <gtest/gtest.h>

#include "support/case_name.h"
#include "support/doc_support.h"
#include "viewer/bars.h"
#include "viewer/moves.h"

namespace tome::test {
namespace {

// Starts a reader on a small document made by the test and compares rows of the screen, character
// by character, with what the bars should hold. Row 1 carries the title bar and the last row the
// instruction bar, whose ten characters after " L: " are the position indicator read here. A test
// that changes the view or the settings directly calls the drawing function itself before it reads
// the row again. The message tests look instead at the screen the back end showed while a key was
// awaited.
std::string Indicator(const ViewerSession& s, int rows = 25) {
  return Cols(s.reader->console, rows, 4, 10);
}

TEST(PositionIndicator, TopAndLastPageOfALongDocument) {
  ViewerSession s;
  s.doc.AddNumberedLines(1500);
  Viewer& r = s.Start();
  EXPECT_EQ(Indicator(s), "   23   2%");
  LastPage(r);
  DrawIndicator(r);
  EXPECT_EQ(Indicator(s), " 1500 100%");
}

TEST(PositionIndicator, ShortDocumentIsAlwaysComplete) {
  ViewerSession s;
  s.doc.AddNumberedLines(10);
  Viewer& r = s.Start();
  EXPECT_EQ(Indicator(s), "   10 100%");
  r.view.TopLine = 5;
  DrawIndicator(r);
  EXPECT_EQ(Indicator(s), "   10 100%");
}

TEST(PositionIndicator, HalvesRoundUp) {
  ViewerSession s;
  s.doc.AddNumberedLines(200);
  Viewer& r = s.Start();
  r.view.TopLine = 27;  // last line 49: 24.5 %
  DrawIndicator(r);
  EXPECT_EQ(Indicator(s), "   49  25%");
}

// Each part is padded to 19 characters, so that " <Q>uit " stays in the last 8 columns whatever
// the permission.
struct OutputCase {
  Byte permission;
  std::string part;  // the 19 columns before " <Q>uit "
};

class OutputPart : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputPart, InstructionBarOffersTheOutputs) {
  ViewerSession s;
  s.doc.AddNumberedLines(5);
  s.doc.header->OutputPermission = GetParam().permission;
  s.Start();
  const std::string bar = s.Row(25);
  // The 80 columns divide as 4 + 10 + 39 + 19 + 8; the ten not compared here are the indicator's.
  EXPECT_EQ(bar.substr(0, 4), " L: ");
  EXPECT_EQ(bar.substr(14, 39), "\x18/\x19, PgUp/Dn,Hm,End, <F>ind, <R>epeat, ");
  EXPECT_EQ(bar.substr(53, 19), GetParam().part);
  EXPECT_EQ(bar.substr(72), " <Q>uit ");
  EXPECT_EQ(s.Attrs(25), std::string(80, '\x70'));
}

INSTANTIATE_TEST_SUITE_P(
    Permissions, OutputPart,
    ::testing::Values(OutputCase{0, std::string(19, ' ')}, OutputCase{1, "<P>rint,           "},
                      OutputCase{2, "<P>rint, <T>o file,"}, OutputCase{3, "<P>rint, <T>o file,"}),
    [](const auto& p) {
      return CaseName(p.index, "permission " + std::to_string(p.param.permission));
    });

TEST(TitleBar, WithoutSectionTitles) {
  ViewerSession s;
  s.doc.SetTitle("Manual");
  s.doc.AddNumberedLines(5);
  s.Start();
  EXPECT_EQ(s.Row(1), "Manual" + std::string(58, ' ') + " <H>elp, <I>nfo ");
}

// One titled section: a title in the bar but no menu.
class SectionTitle : public ::testing::Test {
 protected:
  // Help is set after Start has drawn the screen, so the keys in row 1 follow it only once
  // DrawInstructionBar has run.
  Viewer& Start(std::string_view docTitle, std::string_view sectionTitle, bool help) {
    s.doc.SetTitle(docTitle);
    s.doc.AddNumberedLines(50);
    s.doc.AddTitledSection(sectionTitle, 1);
    Viewer& r = s.Start();
    r.start.HelpFileFound = help;
    DrawInstructionBar(r);
    return r;
  }
  ViewerSession s;
};

TEST_F(SectionTitle, CentredBetweenDocumentTitleAndTheKeysWithHelp) {
  Start("Guide", "Intro", true);
  const std::string bar = s.Row(1);
  EXPECT_EQ(bar.substr(60), " F1, <M>enu, <I>nfo ");
  // Area 8..60; "\x15-Intro" (7 characters) centred in its 53 columns.
  EXPECT_EQ(bar.substr(0, 60),
            "Guide" + std::string(25, ' ') + "\x15-Intro" + std::string(23, ' '));
}

TEST_F(SectionTitle, WithoutHelpTheAreaRunsTo65) {
  Start("Guide", "Intro", false);
  const std::string bar = s.Row(1);
  EXPECT_EQ(bar.substr(65), "<M>enu, <I>nfo ");
  // Area 8..65 has 58 columns: 7 characters leave 51 blanks, 25 before the title and 26 after it,
  // the odd one on the right.
  EXPECT_EQ(bar.substr(0, 65),
            "Guide" + std::string(27, ' ') + "\x15-Intro" + std::string(26, ' '));
}

TEST_F(SectionTitle, AShortTitleAfterOneTooLongForTheAreaGivesTheKeysBack) {
  // The section title with its two leading characters takes 42 columns, and only 30 lie between
  // the document title and the keys.
  Viewer& r = Start(std::string(30, 'D'), std::string(40, 'L'), true);
  const std::string keys = " F1, <M>enu, <I>nfo ";
  EXPECT_NE(s.Row(1).substr(60), keys);  // covered by the long title
  r.settings.SectionTitles[0].assign("Short");
  ShowCurrentSection(r);
  // Read before the full redraw, to show that ShowCurrentSection alone already gives the same row.
  const std::string shown = s.Row(1);
  DrawInstructionBar(r);
  EXPECT_EQ(shown, s.Row(1));
  EXPECT_EQ(shown.substr(60), keys);
}

TEST_F(SectionTitle, ALongerTitleLeavesNothingOfTheEarlierOne) {
  Viewer& r = Start("Guide", "Introduction to the whole", true);
  // The earlier title filled columns 21..47 and the new one fills 32..35, so the columns on both
  // sides of it must be blanked.
  r.settings.SectionTitles[0].assign("Hi");
  ShowCurrentSection(r);
  EXPECT_EQ(s.Row(1).substr(0, 60),
            "Guide" + std::string(26, ' ') + "\x15-Hi" + std::string(25, ' '));
}

TEST(ShowMessage, CoversOnlyItsOwnColumnsUntilAKey) {
  ViewerSession s;
  s.doc.AddNumberedLines(5);
  Viewer& r = s.Start();
  const std::string before = s.Row(25);
  // ShowMessage waits for a key, so one is queued before the call.
  s.backend.PushKey('x');
  ShowMessage(r, "File write error");
  const std::string shown = s.backend.ShownRow(-1, 25);
  EXPECT_EQ(shown.substr(0, 37), "  File write error.  Press any key.  ");
  EXPECT_EQ(shown.substr(37), before.substr(37));
  EXPECT_EQ(s.backend.ShownAttrs(-1, 25).substr(0, 37),
            std::string(37, static_cast<char>(r.colours.PromptAttr)));
  EXPECT_EQ(s.Row(25), before);
  // The key that ends the message is used up, not left for the reader to take as a command.
  EXPECT_EQ(s.backend.Pending(), 0u);
}

TEST(ShowMessage, LongTextIsCutAtTheBar) {
  ViewerSession s;
  s.doc.AddNumberedLines(5);
  Viewer& r = s.Start();
  s.backend.PushKey('x');
  ShowMessage(r, std::string(100, 'm'));
  // Two blanks and 78 characters fill the row; the other 22 are dropped and do not spill into the
  // text above.
  EXPECT_EQ(s.backend.ShownRow(-1, 25), "  " + std::string(78, 'm'));
  EXPECT_EQ(s.backend.ShownRow(-1, 24), std::string(80, ' '));
}

TEST(NumberText, RightAlignedAndNeverCut) {
  // The width is a minimum: 123456 keeps its six digits in a field of five.
  EXPECT_EQ(NumberText(7, 5), "    7");
  EXPECT_EQ(NumberText(16800, 5), "16800");
  EXPECT_EQ(NumberText(123456, 5), "123456");
}

}  // namespace
}  // namespace tome::test
