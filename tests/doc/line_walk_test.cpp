// The walk over a coded line: every item with its display column, and the
// text GetLine makes of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "doc/line_walk.h"

namespace tome {
namespace {

using namespace std::string_literals;

// One line, coded as given, in a document of its own; phrase k is "p" then k.
struct OneLineDoc {
  std::unique_ptr<DocHeader> header = std::make_unique<DocHeader>();
  PhraseTable phrases{};
  std::vector<Byte> text;
  OneLineDoc(const std::string& coded, Byte margin, bool phrased) {
    header->LineCount.set(1);
    header->LeftMargin = margin;
    header->PhraseCoded = phrased ? 1 : 0;
    header->PageBreakChar = 0x1E;
    // Code 7Fh expands to "ab" and 80h to nothing, so the cases can show both an expanded phrase
    // and one that vanishes.
    phrases.entries[0].assign("ab");
    phrases.entries[1].assign("");
    text.assign(coded.begin(), coded.end());
    text.push_back(kLineEnd);
  }
  Document doc() { return {header.get(), text.data(), text.size(), &phrases}; }
};

// Items written k:ch@col (k: P prefix, C char, T tab, E emphasis, B page
// break, R run with attr/ch/count).
std::string Items(const std::string& coded, Byte margin = 0, bool phrased = true) {
  OneLineDoc d(coded, margin, phrased);
  Document doc = d.doc();
  // 07h is the normal attribute handed to the walk; it shows up as R07 in runs that carry no
  // attribute of their own.
  LineWalk w = WalkLine(doc, 1, 0x07);
  std::string out;
  for (LineItem item; NextItem(w, item);) {
    // Indexed by the value of ItemKind, so the letters must stay in the order of its enumerators.
    constexpr char kKinds[] = "PCTEBR";
    char buf[32];
    const char kind = kKinds[static_cast<int>(item.kind)];
    if (item.kind == ItemKind::Run)
      std::snprintf(buf, sizeof buf, "R%02X%c%d@%d ", item.attr, item.ch < 0x20 ? '.' : item.ch,
                    item.width, item.col);
    else
      std::snprintf(buf, sizeof buf, "%c%c@%d ", kind, item.ch < 0x20 ? '.' : item.ch, item.col);
    out += buf;
  }
  return out + "end@" + std::to_string(w.col);
}

struct WalkCase {
  const char* name;
  std::string coded;
  Byte margin;
  std::string items;
  friend void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }
};

class Walk : public testing::TestWithParam<WalkCase> {};

TEST_P(Walk, GivesEachItemAtItsColumn) {
  const WalkCase& c = GetParam();
  EXPECT_EQ(Items(c.coded, c.margin), c.items);
}

// A tab adds eight columns instead of going to a stop: after "a" it stands at 1 and "b" at 9.
// After 1Bh come attribute, character and count, so 41h * 5 fills columns 0 to 4 and the next run
// starts at 5; after 00h only character and count come. In EscapedRunItems each 00h 00h and a
// third byte give one value: attribute 1Bh, a character below 20h and count 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, Walk,
    testing::Values(
        WalkCase{"MarginStartsTheColumns", "ab", 2, "Ca@2 Cb@3 end@4"},
        WalkCase{"TabIsEightWideWhereverItStands", "a\tb", 0, "Ca@0 T @1 Cb@9 end@10"},
        WalkCase{"EmphasisAndPageBreakTakeNoColumn",
                 "\006a\x1E"
                 "b",
                 0, "E.@0 Ca@0 B.@1 Cb@1 end@2"},
        WalkCase{"PhraseComesOutCharByChar", "x\x7Fy", 0, "Cx@0 Ca@1 Cb@2 Cy@3 end@4"},
        WalkCase{"EmptyPhraseGivesNothing", "x\x80y", 0, "Cx@0 Cy@1 end@2"},
        WalkCase{"LiteralLineKeepsPhraseBytes", "\001\x7F", 0, "C\x7F@0 end@1"},
        WalkCase{"ScreenOnlyPrefixTakesNoColumns", "-C-ab", 1, "P-@1 PC@1 P-@1 Ca@1 Cb@2 end@3"},
        WalkCase{"ScreenOnlyInALiteralLine", "\001-C-a", 0, "P-@0 PC@0 P-@0 Ca@0 end@1"},
        WalkCase{"ProgramTagRunsToItsBracket", "[X:p]go", 0,
                 "P[@0 PX@0 P:@0 Pp@0 P]@0 Cg@0 Co@1 end@2"},
        WalkCase{"ProgramTagWithoutBracketIsAllPrefix", "[Xab", 0, "P[@0 PX@0 Pa@0 Pb@0 end@0"},
        WalkCase{"PhraseNeverMakesAPrefix", "\x7F-C-", 0, "Ca@0 Cb@1 C-@2 CC@3 C-@4 end@5"},
        WalkCase{"RunsWithAttributesIgnoreTheMargin", "\x1B\x41*\x05\x1F-\x03", 4,
                 "R41*5@0 R1F-3@5 end@8"},
        WalkCase{"RunsWithoutAttributesTakeNormal", "\x00=\x02"s, 4, "R07=2@0 end@2"},
        WalkCase{"EscapedRunItems", "\x1B\x00\x00\x35\x00\x00\x31\x00\x00\x39"s, 0,
                 "R1B.0@0 end@0"},
        WalkCase{"RunCutShortShowsNothing", "\x1B\x41*"s, 0, "R07 0@0 end@0"}),
    [](const auto& p) { return std::string(p.param.name); });

// The text differs from the columns of the walk: the margin of 3 adds no blanks, and the "-C-"
// prefix, which takes no column, is still in the text. Run attributes leave no trace in it.
TEST(GetLine, TextFollowsTheWalkAndStopsAt255) {
  struct {
    std::string coded;
    // With keep the emphasis codes 06h and 05h stay in the text; without it they are dropped. The
    // phrase is expanded either way.
    bool keep;
    std::string text;
  } cases[] = {
      {"-C-a\tb", false, "-C-a        b"},
      {"\006x\005\x7F", false, "xab"},
      {"\006x\005\x7F", true, "\006x\005ab"},
      {"\x1B\x41\x01\x03", false, "   "},  // characters below 20h become blanks
      {std::string(250, 'a') + "\t", false, std::string(250, 'a') + "     "},
  };
  for (const auto& c : cases) {
    // Named, not a temporary, because the Document passed to GetLine points into its header, text
    // and phrases.
    OneLineDoc d(c.coded, 3, true);
    DecodeState s;
    std::string text;
    GetLine(d.doc(), s, 1, text, c.keep);
    EXPECT_EQ(text, c.text) << c.coded;
  }
}

}  // namespace
}  // namespace tome
