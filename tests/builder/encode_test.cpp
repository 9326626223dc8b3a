// Line codings: tabs where the screen shows the same and the source's tabs
// that must stay tabs, literal lines, the prefixes the reader tests as plain
// bytes, runs and their escapes, tail sharing and the choice between phrase
// coding and none.
#include <gtest/gtest.h>

#include "blocks_support.h"
#include "builder/blocks.h"
#include "builder/build.h"
#include "builder/columns.h"
#include "builder/encode.h"

namespace tome {
namespace {

using namespace std::string_literals;

// Codes one line with no phrase matcher and 1Eh as the page-break character, so the expected texts
// show the tab coding alone. The result includes the line end 0Dh.
std::string Plain(const std::string& text, Byte margin = 0) {
  return EncodeOrdinaryLine(text, {margin, 0x1E, nullptr});
}

// A run of blanks gives up its eights from the front: 17 blanks become two tabs and the one left
// over, in that order. Seven are too few for a tab.
TEST(Tabs, EightBlanksBecomeOneTabOnANarrowLine) {
  EXPECT_EQ(Plain("a        b"), "a\tb\r");
  EXPECT_EQ(Plain(std::string(17, ' ') + "x"), "\t\t x\r");
  EXPECT_EQ(Plain(std::string(7, ' ') + "x"), std::string(7, ' ') + "x\r");
}

TEST(Tabs, NeverForBlanksPastColumnEighty) {
  // 76 characters, 8 blanks, one more: the blanks reach column 81 and a tab
  // there would hide the right marker, which the blank at 81 brings.
  std::string hides = std::string(76, 'a') + std::string(8, ' ') + "b";
  EXPECT_EQ(Plain(hides).find('\t'), std::string::npos);
  // Here a tab would leave the marker as it is, but its dump would rebuild
  // as a tab that must stay one, which is another line.
  std::string alike = std::string(90, 'a') + std::string(8, ' ') + "bc";
  EXPECT_EQ(Plain(alike).find('\t'), std::string::npos);
  // The margin counts: this line is narrow enough at margin 0 only.
  std::string edge = std::string(64, 'a') + std::string(8, ' ') + "z";
  // The blanks fill columns 65 to 72 here. With margin 10 the same blanks fill columns 75 to 82,
  // cross column 80 and have to stay blanks.
  EXPECT_NE(Plain(edge).find('\t'), std::string::npos);
  EXPECT_EQ(Plain(edge, 10).find('\t'), std::string::npos);
}

// If the three bytes of "-C-" took columns, the blanks would end in column 81 and the tab would be
// refused.
TEST(Tabs, ColumnsCountFromWhereTheScreenStarts) {
  // The reader does not show "-C-", so these blanks end in column 78.
  std::string line = "-C-" + std::string(70, 'a') + std::string(8, ' ') + "b";
  EXPECT_EQ(Plain(line), "-C-" + std::string(70, 'a') + "\tb\r");
}

// The same eight blanks are coded in two ways on one line: inside the brackets they belong to the
// command and stay as written, after the closing bracket they are shown text and become a tab.
TEST(Tabs, NotInsideAProgramTag) {
  std::string tag = "[X:cmd" + std::string(8, ' ') + "arg]" + std::string(8, ' ') + "x";
  EXPECT_EQ(Plain(tag), "[X:cmd" + std::string(8, ' ') + "arg]\tx\r");
}

// Tabs written in the source: blanks where the screen cannot tell, which the
// coder may turn back into tabs anywhere it likes, and kept where they reach
// past column 80.
struct SourceTab {
  // Becomes the name of the test case, so it may hold letters and digits only, and no two cases
  // may share one.
  const char* name;
  Byte margin;
  std::string text;   // as read from the source, a tab as 09h
  std::string coded;  // without the line end, no phrases
};

class SourceTabs : public testing::TestWithParam<SourceTab> {};

// Runs the two steps in the order the coding needs: NormaliseTabs first settles in place which
// source tabs become blanks, then the coder makes tabs of the blanks it may. A second normalising
// must change nothing, or a text that was already settled would be coded differently the next
// time.
TEST_P(SourceTabs, CodeAsTheScreenNeeds) {
  const SourceTab& c = GetParam();
  std::string text = c.text;
  NormaliseTabs(text, c.margin, 0x1E);
  EXPECT_EQ(Plain(text, c.margin), c.coded + "\r");
  std::string again = text;
  NormaliseTabs(again, c.margin, 0x1E);
  EXPECT_EQ(again, text);
}

std::string A(int n) {
  return std::string(n, 'a');
}

// A tab counts as 8 columns wherever it stands, and margin, text and tab are added up against 80.
// 69 + 3 + 8 is exactly 80, so that tab turns into blanks and the 11 blanks are coded as a tab and
// three blanks; with margin 1 the sum is 81 and the source's order of blanks and tab survives. In
// the case of two tabs after 65 characters the first ends in column 73 and the second in 81, so
// just the second has to be kept.
INSTANTIATE_TEST_SUITE_P(
    Lines, SourceTabs,
    testing::Values(
        SourceTab{"NarrowLine", 0, "a\tb", "a\tb"},
        SourceTab{"NarrowLineTabJoinsItsBlanks", 0, "   \tx", "\t   x"},
        SourceTab{"WideLineTabNearTheStart", 0, "   \t" + A(90), "\t   " + A(90)},
        SourceTab{"WideLineTabEndingInColumnEighty", 0, A(69) + "   \tX", A(69) + "\t   X"},
        SourceTab{"MarginPushesItPastEighty", 1, A(69) + "   \tX", A(69) + "   \tX"},
        SourceTab{"PastEightyBeforeTheLastByte", 3, A(72) + "\tX", A(72) + "\tX"},
        SourceTab{"PastEightyAtTheLineEnd", 1, A(72) + "\t", A(72) + "\t"},
        SourceTab{"PastEightyBlanksStayBlanks", 1, A(72) + "        ", A(72) + "        "},
        SourceTab{"SeveralPastEighty", 0, A(80) + "\t\tx\t", A(80) + "\t\tx\t"},
        SourceTab{"AnEarlierTabTakesEightColumns", 0, A(65) + "\t\tx", A(65) + "\t\tx"},
        SourceTab{"EmphasisTakesNoColumn", 0, "\006" + A(71) + " \tx", "\006" + A(71) + "\t x"},
        SourceTab{"PageBreakTakesNoColumn", 0, "\x1E" + A(71) + " \tx", "\x1E" + A(71) + "\t x"},
        SourceTab{"ScreenOnlyPrefixTakesNoColumns", 0, "-C-" + A(71) + " \tx",
                  "-C-" + A(71) + "\t x"},
        SourceTab{"InsideAProgramTagBlanks", 0, "[X:a\tb]" + A(90) + "\t",
                  "[X:a        b]" + A(90) + "\t"}),
    [](const auto& p) { return std::string(p.param.name); });

// Entry k has the code 7Fh + k, so "een" is 82h and "ls]" is 81h. The entries "-C-scr" and "[X:ls"
// match at the very start of the lines, yet must not be used there: a code in place of those bytes
// would hide the prefix. The second "ls]" stands after the tag and is free to be coded.
TEST(Prefixes, StayPlainBytesThatThePhrasesCannotTake) {
  std::vector<std::string> entries = {"-C-scr", "[X:ls", "ls]", "een"};
  PhraseMatcher m(entries);
  LineCoding how{0, 0x1E, &m};
  EXPECT_EQ(EncodeOrdinaryLine("-C-screen", how), "-C-scr\x82\r");
  EXPECT_EQ(EncodeOrdinaryLine("[X:ls]ls]", how), "[X:ls]\x81\r");
}

// With phrases on, a byte such as 82h would be read as a phrase code. The mark 01h in front turns
// that off for the whole line, which is why "ab" stays plain there although it is an entry.
// Without phrases the byte needs no mark.
TEST(Literal, HighBytesMakeALiteralLineWhenPhrasesAreOn) {
  std::vector<std::string> entries = {"ab"};
  PhraseMatcher m(entries);
  EXPECT_EQ(EncodeOrdinaryLine("ab\x82", {0, 0x1E, &m}), "\001ab\x82\r");
  EXPECT_EQ(EncodeOrdinaryLine("abab", {0, 0x1E, &m}), "\x7F\x7F\r");
  EXPECT_EQ(EncodeOrdinaryLine("ab\x82", {0, 0x1E, nullptr}), "ab\x82\r");
}

// A text that itself starts with 01h would lose that byte as the mark, so a second one goes before
// it. The line is then literal, and "ab" is not coded as 7Fh.
TEST(Literal, ALeadingMarkByteIsKeptBehindTheMark) {
  std::vector<std::string> entries = {"ab"};
  PhraseMatcher m(entries);
  EXPECT_EQ(EncodeOrdinaryLine("\001ab", {0, 0x1E, &m}), "\x01\001ab\r");
  EXPECT_EQ(EncodeOrdinaryLine("\001ab", {0, 0x1E, nullptr}), "\001ab\r");
}

TEST(Literal, ALineThatBeginsLikeAPrefixShowsItAsText) {
  BuildResult r = BuildManual("@literal -C-shown\n@literal [X:ls]plain\n-C-hidden\n");
  ASSERT_TRUE(r.errors.empty()) << r.errors[0].message;
  const DocBlocks& b = r.blocks;
  // Borrows the header, text and phrases of the build result, which has to outlive it.
  Document d{b.header.get(), reinterpret_cast<const Byte*>(b.text.data()), b.text.size(),
             &b.phrases};
  const std::pair<Word, std::string> shown[] = {{1, "-C-shown"}, {2, "[X:ls]plain"}};
  for (const auto& [line, text] : shown) {
    // The reader tells the prefixes by the line's first bytes, which are
    // those of runs here.
    EXPECT_EQ(ByteAt(d, LineStartAt(*b.header, line)), kRunWithoutAttrs) << text;
    DecodeState s;
    std::string got;
    GetLine(d, s, line, got, true);
    EXPECT_EQ(got, text);
  }
  // The third line was written without @literal, so its prefix stays in plain bytes at the start,
  // where the reader looks for it.
  EXPECT_EQ(ByteAt(d, LineStartAt(*b.header, 3)), '-');
}

TEST(Runs, EscapeTheValuesThatNeedIt) {
  std::vector<Cell> cells = {{0x09, 0x0D}, {0x0A, 0x1B}, {0x0A, 0x1B}, {0x1A, 0x00}, {'x', 0x41}};
  // A run is attribute, character, count. A value that cannot stand as itself is written as two
  // zero bytes and a digit: 00h is '0', 09h '1', 0Ah '2', 0Dh '3', 1Ah '4' and 1Bh '5'. So the
  // first cell gives '3' for its attribute 0Dh, '1' for its character 09h and the count 1, while
  // 'x' with 41h needs no escape. The s suffix keeps the zero bytes from ending the expected
  // string.
  EXPECT_EQ(
      EncodeRunLine(cells),
      "\033\x00\x00\063\x00\x00\061\001\x00\x00\065\x00\x00\062\002\x00\x00\060\x00\x00\064\001\x41x\x01\r"s);
}

// 300 equal cells exceed the 255 one count byte can hold, so they need more than one run. The 13
// cells at the end are chosen for their count: 13 is 0Dh, which written plainly would look like
// the line end.
TEST(Runs, DecodeToTheirCellsAndSplitAtTwoHundredFiftyFive) {
  std::vector<Cell> cells(300, Cell{'=', 0x07});
  cells.push_back({0x0D, 0x0D});
  for (int i = 0; i < 13; ++i) cells.push_back({0x00, 0x1F});
  std::string coded = EncodeRunLine(cells);
  coded.pop_back();
  test::HandDoc d = test::MakeDoc({coded});
  Document doc = d.doc();
  DecodeState s;
  std::vector<Cell> back;
  // Reading starts behind the 1Bh that opens the line. ReadRun moves p past each run and leaves
  // the run in the decode state, from where it is spread out into cells again.
  std::size_t p = 1;
  ClassifyLine(doc, s, 0);
  while (ByteAt(doc, p) != kLineEnd) {
    ReadRun(doc, s, p, 0);
    back.insert(back.end(), s.RunCount, Cell{s.RunChar, s.RunAttr});
  }
  EXPECT_EQ(back, cells);
}

// "bc" starts one byte into "abc", and the empty line is the line end of another. "abc" and "xbc"
// have the same tail, but neither is a tail of the other, so both are stored.
TEST(Layout, StoresEachLineOnceAndTailsAsPointers) {
  std::vector<std::string> lines = {"abc\r", "bc\r", "abc\r", "\r", "xbc\r", "\033c\r"};
  TextLayout t = ShareTails(lines);
  EXPECT_EQ(t.text.size(), 11u);  // abc, xbc and 1Bh c, each with its line end
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(t.text.substr(t.start[i], lines[i].size()), lines[i]) << i;
  EXPECT_EQ(t.start[0], t.start[2]);
}

// Coding whole manuals: every line decodes to what the source says.
Document DocOf(const BuildResult& r) {
  // Points into the build result, so the result must live as long as the Document is used.
  return {r.blocks.header.get(), reinterpret_cast<const Byte*>(r.blocks.text.data()),
          r.blocks.text.size(), &r.blocks.phrases};
}

// Line numbers start at 1. LineCount leaves out the menu-screen lines, so those are not in the
// result.
std::vector<std::string> Decoded(const BuildResult& r) {
  Document d = DocOf(r);
  std::vector<std::string> lines;
  DecodeState s;
  std::string text;
  for (Word l = 1; l <= r.blocks.header->LineCount.get(); ++l) {
    GetLine(d, s, l, text, true);
    lines.push_back(text);
  }
  return lines;
}

TEST(Manual, EveryLineDecodesAsWritten) {
  std::string source = "@margin 3\n";
  std::vector<std::string> want;
  for (int i = 0; i < 300; ++i) {
    // The indent runs from 0 to 22 blanks and the gap before "end" from 0 to 10, so the blanks
    // fall below, on and above the eight that make a tab. Even the longest line stays short of
    // column 80.
    std::string line(i % 23, ' ');
    line += "line " + std::to_string(i * 7919 % 1000) + " of the manual";
    line.append(i % 11, ' ').append("end");
    if (i % 29 == 0) line.insert(0, "-C-");
    bool accent = i % 17 == 0;  // makes a literal line
    source.append(accent ? "é" : "").append(line).append("\n");
    want.push_back(std::string(accent ? "\x82" : "").append(line));
  }
  BuildResult r = BuildManual(source);
  ASSERT_TRUE(r.errors.empty());
  EXPECT_EQ(Decoded(r), want);
}

TEST(Manual, PhraseTableIsFullSortedAndClean) {
  // "ab" with the page-break character repeats most in this text and would be a tempting phrase,
  // but 1Fh must not get into an entry. The text is also far too short to supply a whole table,
  // yet each entry must still have 2 to 6 bytes.
  BuildResult r = BuildManual("@pagebreak 1F\nab{pb}ab{pb}ab{pb}\nab{pb}ab{pb}\n");
  ASSERT_TRUE(r.errors.empty());
  for (std::size_t k = 0; k < kPhraseCount; ++k) {
    std::string_view e = r.blocks.phrases.entries[k].view();
    EXPECT_GE(e.size(), 2u);
    EXPECT_LE(e.size(), 6u);
    if (k > 0) {
      EXPECT_LE(e.size(), r.blocks.phrases.entries[k - 1].view().size());
    }
    EXPECT_EQ(e.find('\x1F'), std::string_view::npos) << e;  // the page-break character
  }
}

// Each of the 50 lines holds a high byte and would need the mark 01h, one byte more, while a
// literal line cannot use a phrase to win it back. Coding without phrases is shorter, so no mark
// may appear in the text.
TEST(Manual, NoPhrasesWhenTheyWouldNotPay) {
  std::string source;
  for (int i = 0; i < 50; ++i) source += "é" + std::to_string(i) + "\n";
  BuildResult r = BuildManual(source);
  EXPECT_EQ(r.blocks.header->PhraseCoded, 0);
  EXPECT_EQ(r.blocks.text.find('\x01'), std::string::npos);
  BuildResult words = BuildManual("the words of the words of the text\nthe words again\n");
  EXPECT_EQ(words.blocks.header->PhraseCoded, 1);
}

TEST(Manual, CheckFiguresCountWhatDecodes) {
  BuildResult r = BuildManual("@section A\nab{b}c\n\tx\n" + std::string(80, 'w') +
                              "\ty\n@paint 1F abc\n@menuscreen\nm\n@end\n");
  ASSERT_TRUE(r.errors.empty());
  std::string f = FormatFigures(r.figures);
  EXPECT_NE(f.find("lines: 4\n"), std::string::npos) << f;
  EXPECT_NE(f.find("menu_screen_lines: 1\n"), std::string::npos);
  // 4+1, 9+1, 89+1 (the tab kept past column 80 is 8 too), 3+1, 1+1
  EXPECT_NE(f.find("text_bytes: 111\n"), std::string::npos) << f;
  EXPECT_NE(f.find("coded_bytes: " + std::to_string(r.blocks.text.size()) + "\n"),
            std::string::npos);
  // The limit of 16800 lines is shared with the menu screen: four document lines and one menu line
  // leave 16795, although the figure for lines says 4.
  EXPECT_NE(f.find("lines_left: 16795\n"), std::string::npos);
  EXPECT_NE(f.find("titled_sections_left: 55\n"), std::string::npos);
}

// Cuts from the line's start up to and including the first line end. This also holds for a line
// stored as the tail of another, since both end at the same 0Dh.
std::string CodedLine(const BuildResult& r, Word line) {
  std::size_t from = LineStartAt(*r.blocks.header, line);
  return r.blocks.text.substr(from, r.blocks.text.find('\r', from) + 1 - from);
}

struct Advice {
  const char* name;
  std::string source;
  std::string warnings;  // all of them, as printed after "m.txt"
};

std::string Lines(int n, const std::string& line) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line;
  return s;
}

// Each case gives the complete list of warnings, so an unexpected one fails too. Widths include
// the margin: 2 + 100 makes the 102 columns reported, and 90 + 8 + 1 + 8 + 1 makes 108. The tab
// warning names the first line concerned and counts all tabs past column 80. In the program-line
// case the last two lines draw no warning, because their markup is in the label or after the tag,
// not in the command.
TEST(Manual, CheckWarnsOfWhatAnAuthorWouldChange) {
  const std::string title30 = "@title " + std::string(30, 't') + "\n";
  const Advice cases[] = {
      {"Nothing", "@section A\na\n@section B\n-C-" + std::string(80, 'b') + "\n", ""},
      {"WideLines",
       "@margin 2\n" + std::string(79, 'a') + "\n" + std::string(100, 'b') + "\n@paint 07 " +
           std::string(90, 'c') + "\n",
       ":3: warning: the widest line, here, is 102 columns wide; 3 in all are wider than the "
       "80-column screen\n"},
      {"TitleOverTheKeyHints",
       title30 + "@section " + std::string(28, 's') + "\nx\n@section " + std::string(27, 's') +
           "\ny\n",
       ":2: warning: the section title is 28 characters long and covers the title bar's key "
       "hints; beside this document title 27 fit\n"},
      {"LongTitleWithoutADocumentTitle",
       "@section " + std::string(40, 's') + "\nx\n@section B\ny\n", ""},
      {"OneTitledSection", "intro\n@section Only\nx\n@section\ny\n",
       ":2: warning: only one titled section: the title bar offers <M>enu, but a section menu "
       "needs two\n"},
      {"TabsPastColumn80",
       "x\n" + std::string(76, 'a') + "\tb\n" + std::string(90, 'a') + "\tc\td\n",
       ":3: warning: the widest line, here, is 108 columns wide; 2 in all are wider than the "
       "80-column screen\n"
       ":2: warning: a tab reaches past column 80 here (3 in all); a tab shows as 8 blanks "
       "wherever it stands, with no tab stops\n"},
      {"MarkupInAProgramCommand",
       "[X:ls {b}-l{/b}]bold\n[X:ls {i}x{/i} y]italic\n[X:{u}ls{/u}]underline\n"
       "[X {b}List{/b}:ls -l]{b}shown{/b}\n[X:ls]x{b}y{/b}]after the tag\n",
       ":1: warning: markup in the program line's command reaches the program as control bytes; "
       "the command is run as written, so keep it plain\n"
       ":2: warning: markup in the program line's command reaches the program as control bytes; "
       "the command is run as written, so keep it plain\n"
       ":3: warning: markup in the program line's command reaches the program as control bytes; "
       "the command is run as written, so keep it plain\n"},
      {"NearlyFull", Lines(90000, "l\n"),
       ": warning: 90000 lines of the 99999 the format holds: 90% full\n"},
  };
  for (const Advice& c : cases) {
    BuildResult r = BuildManual(c.source);
    ASSERT_TRUE(r.errors.empty()) << c.name << ": " << r.errors[0].message;
    std::string got;
    for (const Diagnostic& d : r.warnings) got += FormatDiagnostic("m.txt", d) + "\n";
    std::string want;
    // Puts the file name before each expected warning. Every warning in the table has to end in a
    // line end, which this loop looks for.
    for (std::size_t at = 0, end; at < c.warnings.size(); at = end + 1) {
      end = c.warnings.find('\n', at);
      want += "m.txt" + c.warnings.substr(at, end - at) + "\n";
    }
    EXPECT_EQ(got, want) << c.name;
  }
}

TEST(Manual, ATabPastColumnEightyReachesTheReaderAsATab) {
  // The tab covers columns 76 to 83 and "X" stands in column 84: beyond the
  // screen, so the page shows the marker whether a tab or blanks come first.
  const std::string tab = A(72) + "\tX\n", blanks = A(72) + "        X\n";
  const struct {
    std::string source;
    bool keptTab;
  } cases[] = {{"@margin 3\n" + tab, true},
               {tab + "@margin 3\n", true},  // the margin may come last
               {"@margin 3\n" + blanks, false}};
  for (const auto& c : cases) {
    BuildResult r = BuildManual(c.source);
    ASSERT_TRUE(r.errors.empty()) << c.source;
    EXPECT_TRUE(test::ShowsRightMarker(DocOf(r), 1)) << c.source;
    // The decoded text is the same for a kept tab and for eight blanks, so the coded bytes have to
    // show which of them was stored.
    EXPECT_EQ(CodedLine(r, 1).ends_with("\tX\r"), c.keptTab) << c.source;
    EXPECT_EQ(Decoded(r), std::vector<std::string>{A(72) + "        X"});
  }
}

TEST(Manual, MenuScreenLinesFollowTheDocument) {
  BuildResult r = BuildManual("one\ntwo\n@menuscreen\nscreen\n@paint 1F p\n@end\n");
  ASSERT_TRUE(r.errors.empty());
  const DocHeader& h = *r.blocks.header;
  EXPECT_EQ(h.LineCount.get(), 2);
  EXPECT_EQ(h.MenuScreen, 1);
  EXPECT_EQ(h.MenuScreenLines, 2);
  std::string_view text(r.blocks.text);
  EXPECT_EQ(text[LineStartAt(h, 4)], '\x1B');
}

}  // namespace
}  // namespace tome
