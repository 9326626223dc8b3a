// Drawing document lines: margin, markers, tabs, phrases, runs, prefixes,
// sideways scrolling; and the one-line moves of the page.
#include <gtest/gtest.h>

#include "support/doc_support.h"
#include "viewer/modal.h"
#include "viewer/page.h"

namespace tome::test {
namespace {

// Draws single document lines into a row of the screen and compares the 80 characters and their
// attributes with the expected ones. Most tests use OneLine, which starts a reader on a one-line
// document and redraws that line on row 2 at a chosen sideways offset. The later tests take a
// whole page and check which lines its rows 2..24 show after a move. The moves change the view,
// and RedrawPage or DrawScreen must run before the rows are read.
constexpr char kRight = '\xAF';
// Stands in column 1 when the view is shifted sideways and covers the character that would be
// there.
constexpr char kLeft = '\xAE';

// One line drawn on row 2 of a reader with the default colours.
struct OneLine : ViewerSession {
  // The header and the line must be complete before Start, which draws the first page from them.
  explicit OneLine(std::string_view bytes, int margin = 0, bool phrased = false) {
    doc.header->LeftMargin = static_cast<Byte>(margin);
    doc.header->PhraseCoded = phrased ? 1 : 0;
    doc.AddLine(bytes);
    Start();
  }
  // Can be called again with another offset; the whole row is redrawn each time.
  std::string Draw(int hscroll = 0) {
    reader->view.HScroll = static_cast<Byte>(hscroll);
    DrawLine(*reader, 1, 2);
    return Row(2);
  }
};

// Fills up with blanks to 80 columns, and would also cut a longer text to 80.
std::string Padded(std::string s) {
  s.resize(80, ' ');
  return s;
}

struct WidthCase {
  const char* name;
  std::string line;
  std::string shown;  // the 80 columns of the row
  // Makes a failing test print the case's name instead of its bytes, many of them control
  // characters.
  friend void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }
};

class LineWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(LineWidth, RowShowsWhatFits) {
  OneLine s(GetParam().line);
  EXPECT_EQ(s.Draw(), GetParam().shown);
}

// A tab takes eight columns wherever it stands: at column 76 it covers 76..83, so a following x
// falls past the edge and brings the marker, while the tab alone does not. Strings are split after
// a hex escape where the next letter is a hex digit, as "\x0Cb" would be read as one escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineWidth,
    ::testing::Values(
        WidthCase{"Exactly80", Letters(80), Letters(80)},
        // The 81st character is the last: the marker still says it is there.
        WidthCase{"Last81stShowsTheMarker", Letters(81), Letters(79) + kRight},
        WidthCase{"BlanksBeyond80ShowNoMarker", Letters(80) + "  ", Letters(80)},
        WidthCase{"TextAfterBlanksBeyond80", Letters(80) + " x", Letters(79) + kRight},
        WidthCase{"MoreThan80", Letters(82), Letters(79) + kRight},
        WidthCase{"TabAt76", Letters(75) + "\t", Padded(Letters(75))},
        WidthCase{"TabThenTwoMore", Letters(75) + "\txy", Letters(75) + "    " + kRight},
        WidthCase{"FormFeedIsBlank",
                  "a\x0C"
                  "b",
                  Padded("a b")},
        WidthCase{"PageBreakTakesNoColumn",
                  "ab\x1E"
                  "cd",
                  Padded("abcd")},
        WidthCase{"ScreenOnlyPrefix", "-C-shown", Padded("shown")},
        WidthCase{"ProgramTag", "[X -P Date:date]Run it", Padded("Run it")},
        WidthCase{"ProgramTagWithoutEnd", "[X broken", Padded("")},
        WidthCase{"EmphasisTakesNoColumn",
                  "a\x06"
                  "b\x05"
                  "c",
                  Padded("abc")}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DrawLine, MarginPrecedesOrdinaryLinesOnly) {
  OneLine s("text", 4);
  EXPECT_EQ(s.Draw(), Padded("    text"));
  EXPECT_EQ(s.Attrs(2), std::string(80, '\x07'));
  // A line starting with 00 is a run line: a character and its count, here three asterisks. The
  // length is passed because the 00 would otherwise end the string.
  OneLine run(std::string("\x00*\x03", 3), 4);
  EXPECT_EQ(run.Draw(), Padded("***"));
}

TEST(DrawLine, ProgramLineTextStartsAfterTheMargin) {
  // The tag up to the closing bracket is taken off before the margin is put in front of the rest.
  OneLine s("[X:date]Today", 3);
  EXPECT_EQ(s.Draw(), Padded("   Today"));
}

TEST(DrawLine, EmphasisColoursAndTheRestOfTheRow) {
  OneLine s(
      "a\x06"
      "b\x05"
      "c\x10"
      "d\x11"
      "e\x03"
      "f");
  s.Draw();
  const std::string attrs = s.Attrs(2);
  // 06 switches to 0E and 05 back, 10 switches to 0A and 11 back; the codes themselves take no
  // column.
  EXPECT_EQ(attrs.substr(0, 6), "\x07\x0E\x07\x0A\x07\x0F");
  // The line ends inside underlining: so does the cleared rest of the row.
  EXPECT_EQ(attrs.substr(6), std::string(74, '\x0F'));
}

TEST(DrawLine, MarkedLineIsAllInMarkAttr) {
  OneLine s(
      "a\x06"
      "bold");
  Viewer& r = *s.reader;
  r.view.BlockMarked = true;
  // First and last line of the block are both included, so this marks exactly one line.
  r.view.BlockStart = r.view.BlockEnd = 1;
  s.Draw();
  // The mark replaces the bold attribute and also covers the blanks after the text.
  EXPECT_EQ(s.Attrs(2), std::string(80, static_cast<char>(r.colours.MarkAttr)));
}

TEST(DrawLine, RunLineWithAttributesIgnoresTheMargin) {
  // After 1B each run is an attribute, a character and a count: five asterisks in 41, then three
  // dashes in 1F. The rest of the row is in the normal attribute.
  OneLine s("\x1B\x41*\x05\x1F-\x03", 6);
  EXPECT_EQ(s.Draw(), Padded("*****---"));
  EXPECT_EQ(s.Attrs(2).substr(0, 9), "\x41\x41\x41\x41\x41\x1F\x1F\x1F\x07");
  Viewer& r = *s.reader;
  r.view.BlockMarked = true;
  r.view.BlockStart = r.view.BlockEnd = 1;
  s.Draw();
  EXPECT_EQ(s.Attrs(2), std::string(80, static_cast<char>(r.colours.MarkAttr)));
}

TEST(DrawLine, RunLineWithoutAttributesIsInNormalAttr) {
  // The count 50h is 80, so one run fills the row exactly.
  OneLine s(std::string("\x00=\x50", 3));
  EXPECT_EQ(s.Draw(), std::string(80, '='));
  EXPECT_EQ(s.Attrs(2), std::string(80, '\x07'));
}

TEST(DrawLine, RunsAreCutAtColumn80WithoutMarker) {
  OneLine s(
      std::string("\x00"
                  "a\x4E"
                  "b\x05",
                  5));
  // 4Eh is 78 columns of a, which leaves two for the five b. The three that are lost bring no
  // marker, unlike ordinary text.
  EXPECT_EQ(s.Draw(), std::string(78, 'a') + "bb");
}

TEST(DrawLine, EscapedRunItems) {
  // 00 00 35 is 1Bh as a character; 00 00 39 is 00h as an attribute.
  OneLine s(std::string("\x1B\x00\x00\x39x\x02\x17\x00\x00\x35\x02", 11));
  s.Draw();
  EXPECT_EQ(s.Row(2).substr(0, 4), "xx\x1B\x1B");
  EXPECT_EQ(s.Attrs(2).substr(0, 4), std::string("\x00\x00\x17\x17", 4));
}

struct MarkerCase {
  const char* name;
  std::string line;
  int hscroll;
  std::string markers;  // the attributes of columns 1 and 80
  friend void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }
};

class MarkerAttr : public ::testing::TestWithParam<MarkerCase> {};

// Drawing stops at the first character beyond column 80; what follows it is
// only looked at for text that would need the right marker.
TEST_P(MarkerAttr, IsTheOneInForceWhereDrawingStopped) {
  const MarkerCase& c = GetParam();
  OneLine s(c.line);
  s.Draw(c.hscroll);
  const std::string attrs = s.Attrs(2);
  // Column 1 is compared at offset 0 as well, where it holds text and not a marker.
  EXPECT_EQ(attrs.substr(0, 1) + attrs.substr(79), c.markers);
}

// With offset 1 the screen's column 80 is the line's column 81, hence the longer texts in the
// shifted cases. In the last case the text under the left marker is not bold, yet the marker is:
// it takes the attribute in force at the end of the drawing, not the one at its own column.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerAttr,
    ::testing::Values(
        MarkerCase{"BoldAfterTheStop", Letters(79) + "\x80 \x06x", 0, "\x07\x07"},
        MarkerCase{"BoldAfterTheStopShifted", Letters(81) + " \x06x", 1, "\x07\x07"},
        MarkerCase{"BoldAtTheEndWithoutHiddenText", Letters(81) + " \x06", 1, "\x07\x07"},
        MarkerCase{"StoppedInsideBold", "\x06" + Letters(81), 0, "\x0E\x0E"},
        // A tab beyond column 80 does not stop the drawing, the character after it does.
        MarkerCase{"BoldBeforeATabPastTheEdge", Letters(80) + "\x06\tx", 1, "\x0E\x0E"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DrawLine, HScrollOneHidesTheSecondCharacter) {
  OneLine s(Letters(30));
  // The shift hides the first character and the marker covers the second.
  EXPECT_EQ(s.Draw(1), Padded(kLeft + Letters(30).substr(2)));
}

TEST(DrawLine, HScrollPastTheLineLeavesOnlyTheLeftMarker) {
  OneLine s(Letters(20));
  // From offset 20 on nothing of the 20 letters is left, but the marker still tells that text lies
  // to the left.
  EXPECT_EQ(s.Draw(20), Padded(std::string(1, kLeft)));
  EXPECT_EQ(s.Draw(40), Padded(std::string(1, kLeft)));
}

TEST(DrawLine, HScrollInsideATabLeavesItsRestBlank) {
  OneLine s("ab\tcd");
  // Display columns: a b, eight blanks (3..10), c d; screen column c shows HScroll + c.
  EXPECT_EQ(s.Draw(5), Padded(std::string(1, kLeft) + "    cd"));
}

TEST(DrawLine, HScrollShowsTheVisiblePartOfARun) {
  OneLine s("\x1B\x1E#\x06\x2F.\x02");
  // Two of the six # are scrolled off and the marker covers the third, which leaves three and both
  // dots.
  EXPECT_EQ(s.Draw(2), Padded(std::string(1, kLeft) + "###.."));
  EXPECT_EQ(s.Attrs(2).substr(1, 5), "\x1E\x1E\x1E\x2F\x2F");
}

TEST(DrawLine, HScrollDropsEmphasisPassedOver) {
  OneLine s(
      "\x06"
      "abcdef");
  s.Draw(2);
  EXPECT_EQ(s.Row(2).substr(1, 3), "def");
  // The bold code lies before the visible part and is not applied to it, so the text shows in the
  // normal attribute.
  EXPECT_EQ(s.Attrs(2).substr(1, 3), "\x07\x07\x07");
}

TEST(DrawLine, PhraseAtColumn78ShowsWhatFitsAndTheMarker) {
  OneLine s(Letters(77) + "\x7F", 0, true);
  s.doc.SetPhrase(0, "HELLO");
  // Drawn as its characters: the fourth would fall past column 80 with one more after it.
  EXPECT_EQ(s.Draw().substr(77), "HE" + std::string(1, kRight));
  s.doc.SetPhrase(0, "HEL");
  EXPECT_EQ(s.Draw().substr(77), "HEL");
}

// In a phrase-coded document a leading 01 makes the line literal: it is not drawn itself, and the
// 7F after it is a character, not phrase 0.
TEST(DrawLine, LiteralLineShowsPhraseBytesAsCharacters) {
  OneLine s(
      "\x01\x7F"
      "a",
      0, true);
  EXPECT_EQ(s.Draw(), Padded("\x7F"
                             "a"));
}

TEST(DrawLine, PhraseCodesOnlyInPhraseCodedDocuments) {
  OneLine s("\x01\x7F", 0, false);
  // Without phrase coding 01 has no special meaning either and is drawn.
  EXPECT_EQ(s.Draw(), Padded("\x01\x7F"));
}

// The same text coded with phrases and as a literal line draws the same at
// every horizontal offset, characters and attributes.
TEST(DrawLine, PhraseCodingNeverChangesWhatIsShown) {
  ViewerSession s;
  s.doc.header->PhraseCoded = 1;
  s.doc.SetPhrase(0, "PHRASE");
  s.doc.SetPhrase(1, "xy");
  s.doc.SetPhrase(2, "12345");
  std::string coded, plain = "\x01";
  const std::pair<std::string, std::string> pieces[] = {
      {"ab", "ab"},
      {"\x7F", "PHRASE"},
      {"\t", "\t"},
      {"c\x80", "cxy"},
      {"\x06\x81",
       "\x06"
       "12345"},
      {"\x05", "\x05"},
      {"\x1E", "\x1E"},
      {"\x80\x80", "xyxy"},
  };
  // One round is 28 columns wide, so ten give 280. The last offset, 193, shows up to column 273,
  // and text still reaches the right edge there.
  for (int round = 0; round < 10; ++round) {
    for (const auto& [c, p] : pieces) {
      coded += c;
      plain += p;
    }
  }
  s.doc.AddLine(coded);
  s.doc.AddLine(plain);
  Viewer& r = s.Start();
  for (int h = 0; h <= 193; ++h) {
    r.view.HScroll = static_cast<Byte>(h);
    DrawLine(r, 1, 2);
    DrawLine(r, 2, 3);
    // Stops at the first offset that differs, since the later ones would mostly repeat the same
    // failure.
    ASSERT_EQ(s.Row(2), s.Row(3)) << "HScroll " << h;
    ASSERT_EQ(s.Attrs(2), s.Attrs(3)) << "HScroll " << h;
  }
}

TEST(RedrawPage, RowsAfterTheLastLineAreBlank) {
  ViewerSession s;
  s.doc.AddNumberedLines(3);
  s.Start();
  EXPECT_EQ(s.Row(4), Padded("Line 3"));
  EXPECT_EQ(s.Row(5), Padded(""));
  EXPECT_EQ(s.Row(24), Padded(""));
}

class OneLineMoves : public ::testing::Test {
 protected:
  void SetUp() override {
    s.doc.AddNumberedLines(30);
    s.Start();
  }
  ViewerSession s;
};

TEST_F(OneLineMoves, DownScrollsTheTextRowsAndDrawsTheNewLine) {
  Viewer& r = *s.reader;
  const std::string titleBar = s.Row(1), instructionBar = s.Row(25);
  ScrollDownLine(r);
  RedrawPage(r);  // the page alone: the bars are not the page's to draw
  EXPECT_EQ(r.view.TopLine, 2);
  EXPECT_EQ(s.Row(2), Padded("Line 2"));
  EXPECT_EQ(s.Row(24), Padded("Line 24"));
  EXPECT_EQ(s.Row(1), titleBar);
  EXPECT_EQ(s.Row(25), instructionBar);
  ScrollUpLine(r);
  RedrawPage(r);
  EXPECT_EQ(s.Row(2), Padded("Line 1"));
  EXPECT_EQ(s.Row(24), Padded("Line 23"));
}

TEST_F(OneLineMoves, StopAtBothEnds) {
  Viewer& r = *s.reader;
  ScrollUpLine(r);
  EXPECT_EQ(r.view.TopLine, 1);
  for (int i = 0; i < 20; ++i) ScrollDownLine(r);
  DrawScreen(r);
  EXPECT_EQ(r.view.TopLine, 8);  // line 30 on the last text row
  EXPECT_EQ(s.Row(24), Padded("Line 30"));
}

TEST_F(OneLineMoves, SidewaysStepsStopAt193AndZero) {
  Viewer& r = *s.reader;
  // Steps are 8 columns: 24 of them reach 192, and the next would pass 193 and is refused, not
  // shortened.
  for (int i = 0; i < 30; ++i) ScrollRightStep(r);
  EXPECT_EQ(r.view.HScroll, 192);
  r.view.HScroll = 185;
  // The first step lands exactly on 193, the second is refused. To the left a step is shortened
  // instead: 5 goes to 0.
  ScrollRightStep(r);
  ScrollRightStep(r);
  EXPECT_EQ(r.view.HScroll, 193);
  r.view.HScroll = 5;
  ScrollLeftStep(r);
  EXPECT_EQ(r.view.HScroll, 0);
}

}  // namespace
}  // namespace tome::test
