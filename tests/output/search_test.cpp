// Find and repeat: the dialogue and its keys, the placement of the found
// line, the highlight on the cells that show the match, the failure
// messages, the repeat that never wraps, Esc and other keys during a scan.
#include <gtest/gtest.h>

#include <algorithm>

#include "output/output.h"
#include "support/start_support.h"
#include "viewer/bars.h"
#include "viewer/modal.h"
#include "viewer/page.h"

namespace tome::test {
namespace {

constexpr Byte kFound = 0x30;  // FoundAttr on a colour display

struct Search : Session {
  Reader& r() { return *reader; }
  // The text typed at "Text to find: ", then `scope` at the global/local question.
  void Find(std::string_view text, Key scope = Plain(key::kEnter)) {
    backend.PushText(text);
    backend.PushKey(key::kEnter);
    backend.Push(scope);
    FindText(r(), r().output.search);
    DrawScreen(r());
  }
  void Repeat() {
    RepeatSearch(r(), r().output.search);
    DrawScreen(r());
  }
  // The bar of every frame shown, in order.
  std::vector<std::string> Bars() const {
    std::vector<std::string> bars;
    for (int f = 0; f < static_cast<int>(backend.shown.size()); ++f)
      bars.push_back(backend.ShownRow(f, 25));
    return bars;
  }
  bool ShownBar(std::string_view start) const {
    for (const std::string& bar : Bars()) {
      if (bar.rfind(start, 0) == 0) return true;
    }
    return false;
  }
  // The columns of `row` in FoundAttr, as "first-last", or "" for none.
  std::string FoundCols(int row) const {
    const std::string attrs = Attrs(row);
    const auto first = attrs.find(static_cast<char>(kFound));
    if (first == std::string::npos) return "";
    const auto last = attrs.rfind(static_cast<char>(kFound));
    return std::to_string(first + 1) + "-" + std::to_string(last + 1);
  }
  std::string Bar() const { return Row(25); }
};

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

struct PlaceCase {
  const char* name;
  int line;  // where the text is, in a document of `lines` lines
  int lines;
  int top;
  int row;
};

class Placement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, FoundLineStandsOnRow12OrAsHighAsItCan) {
  const PlaceCase& c = GetParam();
  Search s;
  s.doc.AddNumberedLines(c.line - 1);
  s.doc.AddLine("the needle");
  s.doc.AddNumberedLines(c.lines);
  s.Start();
  s.Find("needle");
  EXPECT_EQ(s.r().view.TopLine, c.top);
  EXPECT_EQ(s.FoundCols(c.row), "5-10");
  EXPECT_EQ(s.r().output.search.SearchResume, c.line + 1);
  if (c.line == c.lines) {
    EXPECT_EQ(Trimmed(s.Row(c.row + 1)), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, Placement,
                         ::testing::Values(PlaceCase{"Line10", 10, 100, 1, 11},
                                           PlaceCase{"Line11", 11, 100, 1, 12},
                                           PlaceCase{"Line12", 12, 100, 2, 12},
                                           PlaceCase{"LastLineLeavesRowsEmpty", 100, 100, 90, 12}),
                         [](const auto& p) { return std::string(p.param.name); });

struct HighlightCase {
  const char* name;
  std::string line;
  std::string text;  // as SearchText holds it
  std::string cols;  // FoundCols of row 2
  int margin = 0;
  int hscroll = 0;
};

class FoundHighlight : public ::testing::TestWithParam<HighlightCase> {};

// The text is searched as a repeat over line 1, so that it may hold bytes
// the line editor does not take.
TEST_P(FoundHighlight, OnlyCellsThatShowTheMatch) {
  const HighlightCase& c = GetParam();
  Search s;
  s.doc.header->LeftMargin = static_cast<Byte>(c.margin);
  s.doc.AddLine(c.line);
  s.Start();
  s.r().view.HScroll = static_cast<Byte>(c.hscroll);
  s.r().output.search = {c.text, true, 1, 1, 0};
  s.Repeat();
  EXPECT_EQ(s.r().output.search.SearchResume, 2) << "the text is found";
  EXPECT_EQ(s.FoundCols(2), c.cols);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FoundHighlight,
    ::testing::Values(
        HighlightCase{"Plain", "Hello world", "WORLD", "7-11"},
        HighlightCase{"AfterTheMargin", "Hello world", "WORLD", "11-15", 4},
        HighlightCase{"ScreenOnlyLineShowsThreeColumnsLeft", "-C-Hello world", "WORLD", "7-11"},
        HighlightCase{"InsideTheHiddenPrefix", "-C-abc", "-C-", ""},
        HighlightCase{"PartlyInTheHiddenPrefix", "-C-abc", "C-AB", "1-2"},
        HighlightCase{"AfterAProgramTag", "[X prog]Run it", "RUN", "1-3"},
        HighlightCase{"PageBreakByteTakesNoColumn",
                      "ab\x1E"
                      "cd",
                      "B\x1E"
                      "C",
                      "2-3"},
        HighlightCase{"AfterATab", "\tword", "WORD", "9-12"},
        HighlightCase{"EmphasisCodesAreNotText",
                      "a\x06"
                      "bold\x05"
                      " c",
                      "BOLD C", "2-7"},
        HighlightCase{"RunLineIgnoresTheMargin", std::string("\x1B\x4F*\x05", 4), "***", "1-3", 4},
        HighlightCase{"BeyondColumn80", std::string(90, '.') + "xyz", "XYZ", ""},
        HighlightCase{"NotOnTheRightMarker", std::string(78, '.') + "xyz", "XYZ", "79-79"},
        HighlightCase{"ScrolledOffToTheLeft", "abcdefghij", "BCD", "", 0, 8},
        HighlightCase{"NotOnTheLeftMarker", "........xyz", "XYZ", "2-3", 0, 8},
        HighlightCase{"ShiftedWithThePage", "..........xyz", "XYZ", "3-5", 0, 8},
        // An item cut by the left edge shows its rest on the cells after the
        // marker: those cells show the match as well.
        HighlightCase{"RestOfARunCutByTheLeftEdge",
                      "\x1B\x1F=\x04\x1F"
                      "A\x01\x1F"
                      "B\x01",
                      "=A", "2-3", 0, 2},
        HighlightCase{"RestOfATabCutByTheLeftEdge", "ab\tcdefgh", "  CD", "4-7", 0, 5},
        HighlightCase{"TabCutDownToTheMarker", "ab\tcd", " C", "2-2", 0, 9}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MarkedBlock, FoundHighlightLiesOverIt) {
  Search s;
  s.doc.AddNumberedLines(30);
  Reader& r = s.Start();
  r.view.BlockMarked = true;
  r.view.BlockStart = 1;
  r.view.BlockEnd = 30;
  s.Find("line 5");
  EXPECT_EQ(s.FoundCols(6), "1-6");
  // The match takes columns 1 to 6 of the marked line, and the 74 after it keep the colour of the
  // block.
  EXPECT_EQ(s.Attrs(6).substr(6), std::string(74, static_cast<char>(r.colours.MarkAttr)));
}

TEST(SearchMatching, LettersAToZInEitherCaseOtherBytesOnlyThemselves) {
  Search s;
  s.doc.AddLine("ABC");
  s.doc.AddLine("aBc");
  s.doc.AddLine("\x90");  // É
  s.doc.AddLine("\x82");  // é
  s.Start();
  s.Find("abc");
  EXPECT_EQ(s.r().output.search.SearchResume, 2);
  s.Repeat();
  EXPECT_EQ(s.r().output.search.SearchResume, 3);
  s.r().output.search.SearchText = "\x82";
  s.Repeat();
  EXPECT_EQ(s.r().output.search.SearchResume, 5);
}

TEST(SearchMatching, TextIsKeptAsTyped) {
  Search s;
  s.doc.AddLine("Mixed Case");
  s.Start();
  s.Find("mIxEd");
  EXPECT_EQ(s.r().output.search.SearchText, "mIxEd");
  EXPECT_EQ(s.r().output.search.SearchResume, 2);
}

struct FailureCase {
  const char* name;
  bool repeat;
  bool global;
  std::string message;
};

class Failure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Failure, MessageStandsForOneAndAHalfSeconds) {
  const FailureCase& c = GetParam();
  Search s;
  s.doc.AddNumberedLines(30);
  s.Start();
  s.r().view.TopLine = 5;
  s.r().output.search = {"absent", c.global, 1, 30, 0};
  if (c.repeat)
    s.Repeat();
  else
    s.Find("absent", Plain(c.global ? 'g' : 'l'));
  EXPECT_EQ(s.backend.delayedMs, 1500);
  const std::string shown = s.backend.ShownRow(-1, 25);
  EXPECT_EQ(Trimmed(shown).substr(shown.find('-')), c.message);
  EXPECT_EQ(shown.find('-'), (80 - c.message.size()) / 2) << "centred";
  EXPECT_EQ(s.backend.ShownAttrs(-1, 25)[shown.find('-')], 0x0E) << "yellow on black";
  EXPECT_EQ(s.r().view.TopLine, 5) << "the page does not move";
  EXPECT_EQ(s.Bar().substr(0, 4), " L: ") << "the bar comes back";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Failure,
    ::testing::Values(
        FailureCase{"Global", false, true, "- Global search unsuccessful -"},
        FailureCase{"Local", false, false, "- Local search unsuccessful -"},
        FailureCase{"RepeatGlobal", true, true, "- Repeat (global) search unsuccessful -"},
        FailureCase{"RepeatLocal", true, false, "- Repeat (local) search unsuccessful -"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(EmptyText, ExaminesTheRangeAndFails) {
  Search s;
  s.doc.AddNumberedLines(30);
  s.Start();
  s.backend.PushExtended(key::kDel);  // an editing key: the empty offer stays
  s.backend.PushKey(key::kEnter);
  s.backend.PushKey(key::kEnter);
  FindText(s.r(), s.r().output.search);
  EXPECT_EQ(s.backend.delayedMs, 1500);
  EXPECT_EQ(s.r().output.search.SearchResume, 0);
}

TEST(Repeat, GoesOnAfterTheMatchAndNeverWraps) {
  Search s;
  s.doc.AddLine("x one x");  // the second x on the line is never reached
  s.doc.AddNumberedLines(40);
  s.doc.AddLine("x two");
  s.Start();
  s.Find("x");
  EXPECT_EQ(s.r().output.search.SearchResume, 2);
  s.r().view.TopLine = 30;  // wherever the page is
  s.Repeat();
  EXPECT_EQ(s.r().output.search.SearchResume, 42);
  EXPECT_EQ(s.r().view.TopLine, 31);
  for (int k = 1; k <= 2; ++k) {
    s.Repeat();
    EXPECT_EQ(s.backend.delayedMs, 1500 * k);
    EXPECT_EQ(s.r().output.search.SearchResume, 42);
  }
}

TEST(LocalSearch, StaysInTheSectionOnTheScreen) {
  Search s;
  s.doc.AddNumberedLines(60);
  for (Word start : {1, 20, 40}) s.doc.AddSection(start);
  s.Start();
  s.r().view.TopLine = 25;
  s.Find("line 4", Plain('L'));  // Line 4 and Line 40 to 49 lie outside 20..39
  EXPECT_EQ(s.backend.delayedMs, 1500);
  EXPECT_EQ(s.r().output.search.SearchFirst, 20);
  EXPECT_EQ(s.r().output.search.SearchLast, 39);
  EXPECT_FALSE(s.r().output.search.GlobalSearch);
}

TEST(LocalSearch, WithoutSectionsCoversEverythingAndIsReportedLocal) {
  Search s;
  s.doc.AddNumberedLines(30);
  s.Start();
  s.Find("absent", Plain('l'));
  EXPECT_EQ(s.r().output.search.SearchFirst, 1);
  EXPECT_EQ(s.r().output.search.SearchLast, 30);
  EXPECT_NE(s.backend.ShownRow(-1, 25).find("- Local search unsuccessful -"), std::string::npos);
}

TEST(SearchDialogue, EscAtTheTextChangesNothing) {
  Search s;
  s.doc.AddNumberedLines(30);
  Reader& r = s.Start();
  r.output.search = {"old", false, 3, 4, 7};
  s.backend.PushText("new");
  s.backend.PushKey(key::kEsc);
  FindText(r, r.output.search);
  EXPECT_EQ(r.output.search.SearchText, "old");
  EXPECT_EQ(r.output.search.SearchFirst, 3);
  EXPECT_EQ(r.output.search.SearchResume, 7);
  EXPECT_EQ(s.Bar().substr(0, 4), " L: ");
}

TEST(SearchDialogue, EscAtTheScopeKeepsTheTextAndRecomputesTheRange) {
  Search s;
  s.doc.AddNumberedLines(30);
  s.doc.AddSection(10);
  Reader& r = s.Start();
  r.output.search = {"old", false, 3, 4, 0};
  r.view.TopLine = 12;
  s.Find("line 2", Plain(key::kEsc));
  EXPECT_EQ(r.output.search.SearchText, "line 2");
  EXPECT_FALSE(r.output.search.GlobalSearch);
  EXPECT_EQ(r.output.search.SearchFirst, 10);
  EXPECT_EQ(r.output.search.SearchLast, 30);
  EXPECT_EQ(r.view.TopLine, 12) << "no scan";
  EXPECT_EQ(s.Bar().substr(0, 4), " L: ");
  s.Repeat();  // from line 1, as nothing was found yet
  EXPECT_EQ(r.output.search.SearchResume, 3);
}

TEST(SearchDialogue, ScopeQuestionTakesGLEnterAndEscOnly) {
  Search s;
  s.doc.AddNumberedLines(30);
  Reader& r = s.Start();
  s.backend.PushText("line 3");
  s.backend.PushKey(key::kEnter);
  for (Byte k : {'x', 'Q', '1', ' '}) s.backend.PushKey(k);
  s.backend.PushExtended('G');  // an extended key of G's code
  s.backend.PushKey('l');
  FindText(r, r.output.search);
  EXPECT_FALSE(r.output.search.GlobalSearch);
  EXPECT_EQ(r.output.search.SearchResume, 4);
  EXPECT_EQ(s.backend.Pending(), 0u);
}

TEST(SearchDialogue, QuestionsShowTheirOffers) {
  Search s;
  s.doc.AddNumberedLines(30);
  Reader& r = s.Start();
  r.output.search.SearchText = "old";
  r.output.search.GlobalSearch = false;
  s.backend.PushKey(key::kEnter);  // the text offered
  s.backend.PushKey(key::kEnter);  // the scope offered
  FindText(r, r.output.search);
  EXPECT_TRUE(s.ShownBar(" Text to find: old  "));
  EXPECT_TRUE(s.ShownBar(" <G>lobal or <L>ocal search? L "));
  EXPECT_EQ(r.console.cursorStart, 0) << "the cursor is hidden again";
}

// Keys typed while the scan runs are read at every 80th line.
struct ScanKeys : ::testing::Test, Search {
  ScanKeys() {
    doc.AddNumberedLines(500);
    doc.AddLine("the needle");
    Start();
    r().view.TopLine = 50;
    RedrawPage(r());
    DrawInstructionBar(r());
  }
  // A new global search for "needle", with `during` typed while it runs.
  void FindNeedle(std::initializer_list<Key> during) {
    backend.PushText("needle");
    backend.PushKey(key::kEnter);
    backend.PushKey(key::kEnter);
    for (Key k : during) backend.Push(k);
    FindText(r(), r().output.search);
    DrawScreen(r());
  }
};

TEST_F(ScanKeys, EscAbandonsTheScanWithoutAMessage) {
  const std::vector<Cell> page(r().console.cells);
  FindNeedle({Plain(key::kEsc)});
  EXPECT_EQ(r().view.TopLine, 50);
  EXPECT_EQ(r().output.search.SearchResume, 0);
  EXPECT_EQ(backend.delayedMs, 0);
  EXPECT_EQ(r().console.cells, page);
}

TEST_F(ScanKeys, OtherKeysAreDroppedAndTheScanGoesOn) {
  FindNeedle({Plain('x'), Extended(key::kEsc)});  // the second: an extended key of Esc's code
  EXPECT_EQ(r().output.search.SearchResume, 502);
  EXPECT_EQ(backend.Pending(), 0u);
}

TEST_F(ScanKeys, ProgressStandsBetweenTheBrackets) {
  r().output.search = {"needle", true, 1, 501, 0};
  Repeat();
  // Each check shows the figure of the check before: blank at line 80,
  // 100 * 79 / 501 rounded at 160.
  const std::vector<std::string> bars = Bars();
  const auto searching = std::find_if(
      bars.begin(), bars.end(), [](const std::string& b) { return b.rfind(" Searching", 0) == 0; });
  ASSERT_NE(searching, bars.end());
  EXPECT_EQ(searching->substr(0, 18), " Searching (    ) ");
  EXPECT_EQ((searching + 1)->substr(0, 18), " Searching ( 16%) ");
  EXPECT_EQ(r().output.search.SearchResume, 502);
}

// A repeat resumes after a match found before the range that a later
// search set: the figure counts from the range's first line, never below 0,
// and stays between the brackets.
TEST(Progress, RepeatFromBeforeTheRangeKeepsTheFigureInItsField) {
  Search s;
  s.doc.AddNumberedLines(9);
  s.doc.AddLine("the needle");
  s.doc.AddNumberedLines(480);
  s.doc.AddSection(1);
  s.doc.AddSection(300);
  Reader& r = s.Start();
  s.Find("needle", Plain('G'));
  r.view.TopLine = 350;
  s.Find("needle", Plain('L'));
  ASSERT_EQ(r.output.search.SearchFirst, 300);
  ASSERT_EQ(r.output.search.SearchResume, 11);
  s.backend.shown.clear();
  s.Repeat();
  std::vector<std::string> figures;
  for (const std::string& bar : s.Bars()) {
    if (bar.rfind(" Searching (", 0) != 0) continue;
    EXPECT_EQ(bar.substr(16, 2), ") ") << bar;
    if (bar[15] == '%') figures.push_back(bar.substr(12, 3));
  }
  // The checks at lines 80 to 240 lie before line 300; 320 and 400 inside.
  EXPECT_EQ(figures, (std::vector<std::string>{"  0", "  0", "  0", " 11", " 55"}));
}

}  // namespace
}  // namespace tome::test
