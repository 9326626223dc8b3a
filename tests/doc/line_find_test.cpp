// The search's line match: where an upper-case text begins in a line's
// text as GetLine gives it without controls, upper-cased, however the line
// was coded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/keycodes.h"
#include "doc/line_find.h"

namespace tome {
namespace {

using namespace std::string_literals;

constexpr std::size_t kNone = std::string::npos;

// One line, coded as given; phrases 7Fh "ab" and 80h "Xy".
struct OneLineDoc {
  std::unique_ptr<DocHeader> header = std::make_unique<DocHeader>();
  PhraseTable phrases{};
  std::vector<Byte> text;
  OneLineDoc(const std::string& coded, bool phrased) {
    header->LineCount.set(1);
    header->PhraseCoded = phrased ? 1 : 0;
    header->PageBreakChar = 0x1E;
    phrases.entries[0].assign("ab");
    phrases.entries[1].assign("Xy");
    // Copied by range, so 00h bytes inside the coded line survive.
    text.assign(coded.begin(), coded.end());
    text.push_back(kLineEnd);
  }
  // The Document only borrows the header, text and phrases. Take it after the last change to text,
  // since growing the vector may move its bytes, and keep this object alive while it is used.
  Document doc() { return {header.get(), text.data(), text.size(), &phrases}; }
};

// The slow reference for LineFinder: decodes the whole line without controls, folds each character
// and searches the result.
std::size_t ViaGetLine(const Document& d, const std::string& wanted) {
  DecodeState s;
  std::string text;
  GetLine(d, s, 1, text, false);
  for (char& c : text) c = static_cast<char>(FoldKey(static_cast<Byte>(c)));
  // std::string::find gives 0 for an empty text, but the finder is expected to find nothing, so
  // that case is settled first.
  return wanted.empty() ? kNone : text.find(wanted);
}

struct FindCase {
  const char* name;
  std::string coded;
  std::string wanted;
  // Counted from 0 in the decoded text, not in the coded bytes: "z" and 7Fh decode to "zab", so
  // "B" is at 2.
  std::size_t pos;
  bool phrased = true;
  // Lets gtest print a failing case by its name instead of dumping the object's bytes.
  friend void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }
};

class Find : public testing::TestWithParam<FindCase> {};

// Each case is held against its written position and against GetLine's own text, so an expectation
// that strays from the decoder fails too. The second search also shows that one finder can be used
// again on the same line.
TEST_P(Find, AtWhereGetLineHasIt) {
  const FindCase& c = GetParam();
  OneLineDoc one(c.coded, c.phrased);
  const Document d = one.doc();
  LineFinder finder(d, c.wanted);
  EXPECT_EQ(finder.Find(1), c.pos);
  EXPECT_EQ(finder.Find(1), ViaGetLine(d, c.wanted));
}

// Leaves five of the 255 places free. Three "ab" phrases then give only "ababa", so "ABABA" is at
// 250 and "ABABAB" is nowhere; a tab gives five of its eight blanks and the q after it is lost.
const std::string k250 = std::string(250, 'z');
// 26 letters, 10 digits and 4 signs, all different, so the wanted text has more than 32 distinct
// characters.
const std::string kKinds40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!?#$";

// Literals are split where a letter or digit after a \x escape would be read as part of it, and
// those with a 00h byte take the s suffix, without which they would end there. In
// AcrossPhraseBoundaries c, "ab", "Xy", d decode to "cabXyd", which puts "BXYD" at 2.
INSTANTIATE_TEST_SUITE_P(
    Lines, Find,
    testing::Values(FindCase{"PhraseHoldsTheFirstLetter", "z\x7F", "B", 2},
                    FindCase{"PhraseHoldsItInTheOtherCase", "\x80z", "Y", 1},
                    FindCase{"AcrossPhraseBoundaries",
                             "c\x7F\x80"
                             "d",
                             "BXYD", 2},
                    FindCase{"PhraseCodeNotThereAsItself", "z\x7F", "\x7F", kNone},
                    FindCase{"TabIsEightBlanks", "a\tb", " B", 8},
                    FindCase{"TabFoundByItsBlank", "\t", " ", 0},
                    FindCase{"AcrossEmphasisCodes",
                             "x\x06"
                             "bo\x05ld",
                             "BOLD", 1},
                    FindCase{"EmphasisCodeNotInTheText",
                             "a\x06"
                             "b",
                             "\x06", kNone},
                    FindCase{"EscapeInAnOrdinaryLineIsItsBytes",
                             "a\x00\x00"
                             "1b"s,
                             "\x00"
                             "1B"s,
                             2},
                    FindCase{"RunWithAttributes", "\x1B\x07q\x03", "QQQ", 0},
                    FindCase{"RunWithoutAttributes", "\x00z\x02"s, "ZZ", 0},
                    FindCase{"RunOfAnEscapedTabIsBlanks", "\x00\x00\x00\x31\x03"s, "   ", 0},
                    FindCase{"RunCharacterIsNoPhrase", "\x1B\x07\x7F\x02", "AB", kNone},
                    FindCase{"ScreenOnlyPrefixIsText", "-C-ab", "C-A", 1},
                    FindCase{"ProgramTagKeepsItsBytes", "[X\x7F\t]x", "\x7F\t]X", 2},
                    FindCase{"ProgramTagExpandsNoPhrase", "[X\x7F]x", "AB", kNone},
                    FindCase{"PhraseAfterTheTag", "[Xa]\x7F", "]AB", 3},
                    FindCase{"LiteralLineKeepsPhraseCodes", "\x01\x7Fz", "\x7FZ", 0},
                    FindCase{"LiteralLineExpandsNothing", "\x01\x7Fz", "AB", kNone},
                    FindCase{"LiteralMarkIsTextWithoutPhrases", "\x01\x7F", "\x01\x7F", 0, false},
                    FindCase{"UnphrasedDocumentKeepsCodes", "z\x7F", "AB", kNone, false},
                    FindCase{"EitherCase", "MiXeD", "MIXED", 0},
                    FindCase{"UpperHalfLetterOnlyItself", "\x82t\x90", "\x90", 2, false},
                    FindCase{"UpperHalfLetterNotFolded", "\x82t", "\x90T", kNone, false},
                    FindCase{"UpperHalfLetterOfALiteralLine", "\x01\x82t", "\x82T", 0},
                    FindCase{"PageBreakCharIsText",
                             "a\x1E"
                             "b",
                             "\x1E"
                             "B",
                             1},
                    FindCase{"PhraseCutAtTheLineLimit", k250 + "\x7F\x7F\x7F", "ABABA", 250},
                    FindCase{"NothingPastTheLineLimit", k250 + "\x7F\x7F\x7F", "ABABAB", kNone},
                    FindCase{"TabCutAtTheLineLimit", k250 + "\tq", "     Q", kNone},
                    FindCase{"MoreThan32KindsOfCharacter", "z" + kKinds40, kKinds40, 1},
                    FindCase{"OneKindMissing", "a\x7F\x80", "ABXYD", kNone},
                    FindCase{"PastTheFirstSixteenPlaces",
                             std::string(40, 'z') + "\x7F"
                                                    "c",
                             "ABC", 40},
                    FindCase{"TextLongerThanTheLine", "ab", "ABC", kNone},
                    FindCase{"EmptyLine", "", "A", kNone}, FindCase{"EmptyText", "abc", "", kNone}),
    [](const testing::TestParamInfo<FindCase>& c) { return std::string(c.param.name); });

// Lines count from 1 and this document has one, so 0 and 2 lie just outside on either side.
TEST(FindLines, OutsideTheDocumentFindNothing) {
  OneLineDoc one("abc", true);
  const Document d = one.doc();
  LineFinder finder(d, "A");
  EXPECT_EQ(finder.Find(0), kNone);
  EXPECT_EQ(finder.Find(2), kNone);
}

// A line whose 0Dh the block lacks ends with the block.
TEST(FindLines, LastLineWithoutItsEnd) {
  OneLineDoc one("xab", true);
  // Drops the line end the constructor added, before doc() takes the size, so the block is exactly
  // the three bytes "xab".
  one.text.pop_back();
  const Document d = one.doc();
  EXPECT_EQ(LineFinder(d, "AB").Find(1), 1u);
}

// The text of a longer line before stays in the finder's buffer: none of
// it may be taken for the end of a shorter line.
TEST(FindLines, NothingOfTheLineBefore) {
  // Both lines begin with the same 20 x and "ab". If the "cd" of the first were still read at
  // places 22 and 23, "ABCD" would wrongly be found in the second.
  OneLineDoc two(std::string(20, 'x') + "abcd", true);
  two.header->LineCount.set(2);
  // Taken before the second line is appended: 24 characters and a line end make 25, the offset
  // where that line begins.
  two.header->LineStart[1].set(static_cast<Word>(two.text.size()));
  const std::string second = std::string(20, 'x') + "ab";
  two.text.insert(two.text.end(), second.begin(), second.end());
  two.text.push_back(kLineEnd);
  const Document d = two.doc();
  LineFinder finder(d, "ABCD");
  EXPECT_EQ(finder.Find(1), 20u);
  EXPECT_EQ(finder.Find(2), kNone);
}

}  // namespace
}  // namespace tome
