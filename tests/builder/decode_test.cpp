// Decoding of coded lines as the reader does it: line kinds, phrases, tabs,
// emphasis, runs and escapes, and blocks that break the format.
#include <gtest/gtest.h>

#include "blocks_support.h"

namespace tome::test {
namespace {

using namespace std::string_literals;

// Feeds hand-made coded lines to GetLine and to the functions beneath it, and compares text, state
// and read position. Most cases go through MakeDoc, which adds the line end and the start of each
// line. The later tests then shorten the block or put bad numbers into it, to show that decoding
// stops at the line end or at the edge. With these two entries, 7Fh stands for "abc" and 80h for
// "xy".
const std::vector<std::string> kEntries = {"abc", "xy"};

struct LineCase {
  const char* name;
  std::string coded;
  bool phraseCoded;
  std::string text;  // GetLine with keepControls
};

class OrdinaryLine : public testing::TestWithParam<LineCase> {};

TEST_P(OrdinaryLine, DecodesAsTheReaderShowsIt) {
  const LineCase& c = GetParam();
  HandDoc d = MakeDoc({c.coded}, c.phraseCoded, kEntries);
  EXPECT_EQ(LineText(d, 1), c.text);
}

// An octal escape takes three digits at most, so "1\1772\x80" is '1', 7Fh, '2', 80h and gives
// "1abc2xy". A leading 01h turns phrases off for its line and is itself dropped, but only in a
// phrase-coded document; elsewhere it is text. A tab gives eight blanks whatever column it starts
// in.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OrdinaryLine,
    testing::Values(LineCase{"PhraseByte", "1\1772\x80", true, "1abc2xy"},
                    LineCase{"LiteralLine", "\x01\x7F\x80", true, "\x7F\x80"},
                    LineCase{"NotPhraseCoded", "\x7F\x80", false, "\x7F\x80"},
                    LineCase{"MarkWithoutPhrases", "\001a", false, "\001a"},
                    LineCase{"FFIsPlain", "\xFF", true, "\xFF"},
                    LineCase{"TabIsEightBlanks", "a\tb\t", true, "a        b        "},
                    LineCase{"ScreenOnlyInLiteral", "\x01-C-\x7F", true, "-C-\x7F"},
                    LineCase{"PrefixesAndControlsKept", "[X:x]\x1E\x0C\006b", true,
                             "[X:x]\x1E\x0C\006b"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(GetLine, DropsEmphasisCodesOnlyWhenAsked) {
  HandDoc d = MakeDoc({"\x03u\x04\006b\x05\x10i\x11"});
  EXPECT_EQ(LineText(d, 1, true), "\x03u\x04\006b\x05\x10i\x11");
  EXPECT_EQ(LineText(d, 1, false), "ubi");
}

TEST(GetLine, SetsTheLineKinds) {
  HandDoc d = MakeDoc({"\x01z", "\x1B\x41z\x01", "plain"});
  DecodeState s;
  std::string text;
  GetLine(d.doc(), s, 1, text, true);
  EXPECT_TRUE(s.LiteralLine);
  EXPECT_FALSE(s.RunLine);
  GetLine(d.doc(), s, 2, text, true);
  EXPECT_TRUE(s.RunLine && s.RunWithAttrs);
  EXPECT_FALSE(s.LiteralLine);
  GetLine(d.doc(), s, 3, text, true);
  EXPECT_FALSE(s.RunLine || s.LiteralLine);
}

TEST(GetLine, LinesOutsideTheCountAreEmpty) {
  HandDoc d = MakeDoc({"one", "menu screen"});
  d.header->LineCount.set(1);  // line 2 stands for a menu-screen line
  EXPECT_EQ(LineText(d, 1), "one");
  EXPECT_EQ(LineText(d, 2), "");
  EXPECT_EQ(LineText(d, 0), "");
  // The start is still found, as the line table reaches past LineCount: "one" and its line end
  // fill bytes 0 to 3.
  EXPECT_EQ(LineStartAt(*d.header, 2), 4);
}

TEST(GetLine, NeverPassesTwoHundredFiftyFiveCharacters) {
  std::string tabs(40, '\t'), phrases(100, '\x7F'), plain(300, 'p');
  std::string run = "\x1B"s;
  for (int i = 0; i < 3; ++i) run += "\x07x\xFF";
  HandDoc d = MakeDoc({tabs, phrases, plain, run}, true, kEntries);
  // Uncut, the lines would give 320, 300, 300 and 765 characters. The limit may fall inside a tab:
  // 31 tabs make 248 blanks and the next adds only 7.
  for (Word l = 1; l <= 4; ++l) EXPECT_EQ(LineText(d, l).size(), 255u) << "line " << l;
  EXPECT_EQ(LineText(d, 1), std::string(255, ' '));
}

TEST(RunLine, WithAttributesGivesItsCharacters) {
  HandDoc d = MakeDoc({"\x1B\x41*\x05\x1F-\x03"});
  // A run is attribute, character, count: 41h '*' 5, then 1Fh '-' 3.
  EXPECT_EQ(LineText(d, 1), "*****---");
}

TEST(RunLine, ReadRunReportsEachRun) {
  HandDoc d = MakeDoc({"\x1B\x41*\005\x00\x00\063\x00\x00\065\x00\x00\x31"s});
  Document doc = d.doc();
  DecodeState s;
  std::size_t p = 0;
  // The first byte tells the line kind and belongs to no run, so reading starts at byte 1.
  ClassifyLine(doc, s, p++);
  ReadRun(doc, s, p, 0x07);
  EXPECT_EQ(s.RunAttr, 0x41);
  EXPECT_EQ(s.RunChar, '*');
  EXPECT_EQ(s.RunCount, 5);
  EXPECT_EQ(s.RunBytes, 3);
  ReadRun(doc, s, p, 0x07);
  EXPECT_EQ(s.RunAttr, 0x0D);
  EXPECT_EQ(s.RunChar, 0x1B);
  EXPECT_EQ(s.RunCount, 9);
  // Each value of the second run is an escape of three bytes, 00h 00h and a digit: '3' gives 0Dh,
  // '5' gives 1Bh and '1' gives 09h, here a count of 9.
  EXPECT_EQ(s.RunBytes, 9);
  EXPECT_EQ(ByteAt(doc, p), kLineEnd);
}

TEST(RunLine, WithoutAttributesTakesTheNormalAttribute) {
  // A lone 00h before a nonzero byte is the value 00h.
  HandDoc d = MakeDoc({"\x00\x00\003a\x02"s});
  Document doc = d.doc();
  DecodeState s;
  std::size_t p = 0;
  // The kind byte has to be passed first; read from byte 0, the two 00h would look like an escape.
  ClassifyLine(doc, s, p++);
  EXPECT_TRUE(s.RunLine && s.RunWithoutAttrs);
  ReadRun(doc, s, p, 0x1E);
  EXPECT_EQ(s.RunAttr, 0x1E);
  EXPECT_EQ(s.RunChar, 0x00);
  EXPECT_EQ(s.RunCount, 3);
  // Character 00h is shown as a blank, so its run of 3 gives three blanks before the two a's.
  EXPECT_EQ(LineText(d, 1), "   aa");
}

TEST(Escape, DigitsGiveTheirValues) {
  // Only '1' to '5' have a value of their own; the other digits tried here give 00h.
  const std::pair<char, Byte> cases[] = {{'1', 0x09}, {'2', 0x0A}, {'3', 0x0D}, {'4', 0x1A},
                                         {'5', 0x1B}, {'9', 0x00}, {'0', 0x00}, {'6', 0x00}};
  for (auto [digit, value] : cases) {
    HandDoc d = MakeDoc({"\x00\x00"s + digit});
    DecodeState s;
    std::size_t p = 0;
    ASSERT_TRUE(IsEscape(d.doc(), p));
    EXPECT_EQ(ReadEscapedByte(d.doc(), s, p), value) << digit;
    EXPECT_EQ(p, 3u);
  }
}

TEST(Escape, NeedsTwoZeroBytes) {
  HandDoc d = MakeDoc({"\x00\x41"s, "\x00"s});
  EXPECT_FALSE(IsEscape(d.doc(), 0));
  // The first line takes two bytes and its line end, so the second one starts at byte 3.
  EXPECT_FALSE(IsEscape(d.doc(), 3));  // 00h then the line end
}

// Blocks that break the format: nothing is read past the line end or the
// block, whatever the bytes (the sanitizers check the block's edge).
TEST(Malformed, RunsCutShortStopAtTheLineEnd) {
  for (std::string coded : {"\x1B\x41"s, "\x1B\x41*"s, "\x1B\x00\x00"s, "\x1B\x41\x00\x00"s,
                            "\x00*"s, "\x00\x00\x00"s}) {
    HandDoc d = MakeDoc({coded, "next"});
    // A run that lacks its count, or an escape that lacks its digit, adds nothing to the text. The
    // second line checks that the cut run has not used up the bytes after its line end.
    EXPECT_EQ(LineText(d, 1), "") << testing::PrintToString(coded);
    EXPECT_EQ(LineText(d, 2), "next");
  }
}

TEST(Malformed, LineWithoutEndStopsAtTheBlockEnd) {
  HandDoc d = MakeDoc({"abc"});
  d.text.pop_back();  // the 0Dh
  EXPECT_EQ(LineText(d, 1), "abc");
  HandDoc run = MakeDoc({"\x1B\x41*\x02\x1F\x00\x00"s});
  run.text.pop_back();
  // The complete first run is kept; the second ends within its escape and is dropped whole.
  EXPECT_EQ(LineText(run, 1), "**");
}

TEST(Malformed, LineStartBeyondTheBlockIsEmpty) {
  HandDoc d = MakeDoc({"abc"});
  d.header->LineStart[0].set(60000);
  EXPECT_EQ(LineText(d, 1), "");
  // ByteAt answers with a line end for positions outside the block, which is why a line that
  // starts there is simply empty.
  EXPECT_EQ(ByteAt(d.doc(), 60000), kLineEnd);
}

TEST(Malformed, PhraseLengthsBeyondTheirCapacityAreCut) {
  HandDoc d = MakeDoc({"\x7F"}, true, {"abcdef"});
  d.phrases.entries[0].len = 200;
  // An entry has room for six characters, so a stored length of 200 is cut to 6.
  EXPECT_EQ(LineText(d, 1), "abcdef");
}

TEST(Accessors, StayInsideTheirTables) {
  HandDoc d = MakeDoc({"x"});
  DocHeader& h = *d.header;
  h.SectionStart[139].set(77);
  h.SectionTitles[55].assign("last");
  h.InfoLines[9].assign("info");
  h.MenuHeadingLines[2].assign("head");
  // The accessors count from 1 and the arrays from 0, so section 140 is element 139. Numbers on
  // either side of a table give 0 or an empty string.
  EXPECT_EQ(SectionStartAt(h, 140), 77);
  EXPECT_EQ(SectionStartAt(h, 141), 0);
  EXPECT_EQ(SectionStartAt(h, 0), 0);
  EXPECT_EQ(LineStartAt(h, 16801), 0);
  EXPECT_EQ(SectionTitleAt(h, 56), "last");
  EXPECT_EQ(SectionTitleAt(h, 57), "");
  EXPECT_EQ(InfoLineAt(h, 10), "info");
  EXPECT_EQ(InfoLineAt(h, 11), "");
  EXPECT_EQ(HeadingLineAt(h, 3), "head");
  EXPECT_EQ(HeadingLineAt(h, 4), "");
}

TEST(PrintableChar, TurnsControlCharactersIntoBlanks) {
  EXPECT_EQ(PrintableChar(0x00), ' ');
  EXPECT_EQ(PrintableChar(0x1F), ' ');
  EXPECT_EQ(PrintableChar(0x20), 0x20);
  EXPECT_EQ(PrintableChar(0xFE), 0xFE);
}

}  // namespace
}  // namespace tome::test
