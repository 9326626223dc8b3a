// The line coder's shortcuts against its plain dynamic programme: costs
// brought up to date after a table change, and phrase lengths given per
// position instead of a trie, must come out as working them out afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "builder/line_coder.h"
#include "builder/phrase_choice.h"
#include "builder/phrase_match.h"

namespace tome {
namespace {

// One phrase table replaced by another over a fixed text. Each case runs through both TableChange
// tests.
struct Change {
  const char* name;
  std::string text;
  // Matches are looked for from this offset on, so an entry found only before it changes nothing.
  std::size_t rawPrefix;
  std::vector<std::string> before, after;
  bool highBytesPlain = true;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name instead of dumping
// the struct's bytes.
void PrintTo(const Change& c, std::ostream* os) {
  *os << c.name;
}

LineSpec Spec(const Change& c) {
  LineSpec s;
  s.text = c.text;
  s.rawPrefix = c.rawPrefix;
  s.tabAt.assign(c.text.size(), false);
  // Marks each position where eight blanks start. Adding 8 to i, rather than taking it from the
  // size, keeps a text shorter than 8 from wrapping the unsigned bound. In "ab", eight blanks, "ab
  // ab" only position 2 is marked.
  for (std::size_t i = 0; i + 8 <= c.text.size(); ++i)
    s.tabAt[i] = c.text.compare(i, 8, std::string(8, ' ')) == 0;
  s.highBytesPlain = c.highBytesPlain;
  return s;
}

// The positions where an entry of one table but not the other matches.
std::optional<StepRange> Differing(const Change& c) {
  std::optional<StepRange> r;
  // Widens r over the matches of entries that `in` has and `out` lacks. For "Swapped", "abc"
  // matches at 0, 3, 6 and 14 and "bca" at 1 and 4, which gives the range 0 to 14.
  auto mark = [&](const std::vector<std::string>& in, const std::vector<std::string>& out) {
    for (const std::string& e : in) {
      if (std::find(out.begin(), out.end(), e) != out.end()) continue;
      // Restarting one past the last match keeps overlapping ones: "aaa" in seven a's is found at
      // 0 to 4.
      for (std::size_t i = c.text.find(e, c.rawPrefix); i != std::string::npos;
           i = c.text.find(e, i + 1))
        r = StepRange{r ? std::min(r->first, i) : i, r ? std::max(r->last, i) : i};
    }
  };
  // Both directions are needed, as removed entries change costs just as added ones do.
  mark(c.before, c.after);
  mark(c.after, c.before);
  return r;
}

class TableChange : public testing::TestWithParam<Change> {};

TEST_P(TableChange, UpdatedCostsAreFreshCosts) {
  const Change& c = GetParam();
  LineSpec s = Spec(c);
  PhraseMatcher before(c.before), after(c.after);
  std::optional<StepRange> changed = Differing(c);
  // The range is dereferenced below, so a case whose tables match alike stops here.
  ASSERT_TRUE(changed.has_value());
  std::vector<int> suffix, prefix, fresh;
  SuffixCosts(s, {&before, -1}, suffix);
  PrefixCosts(s, {&before, -1}, prefix);
  // The updates work in place on the costs of the old table, so those must be computed first, for
  // the same line.
  UpdateSuffixCosts(s, {&after, -1}, suffix, *changed);
  UpdatePrefixCosts(s, {&after, -1}, prefix, *changed);
  SuffixCosts(s, {&after, -1}, fresh);
  EXPECT_EQ(suffix, fresh);
  PrefixCosts(s, {&after, -1}, fresh);
  EXPECT_EQ(prefix, fresh);
}

// The lengths the trie offers at each position, as the phrase search keeps them.
std::vector<std::uint8_t> Lengths(const LineSpec& s, const PhraseMatcher& m) {
  // One bit for each length, so a byte has room for lengths up to 7; the longest entry in the
  // cases, "ends", has 4.
  std::vector<std::uint8_t> at(s.text.size(), 0);
  for (std::size_t i = s.rawPrefix; i < s.text.size(); ++i)
    m.ForEachMatch(s.text, i, -1, [&](int len, int) { at[i] |= 1u << len; });
  return at;
}

TEST_P(TableChange, LengthsCodeAsTheTrieDoes) {
  const Change& c = GetParam();
  LineSpec s = Spec(c);
  PhraseMatcher m(c.after);
  std::vector<std::uint8_t> lengths = Lengths(s, m);
  PhraseUse trie{&m, -1}, given{&m, -1, lengths.data()};
  std::vector<int> a, b;
  SuffixCosts(s, trie, a);
  SuffixCosts(s, given, b);
  // BestSteps reads these costs, so comparing steps makes sense only once the costs agree.
  ASSERT_EQ(a, b);
  std::vector<Step> x = BestSteps(s, trie, a), y = BestSteps(s, given, b);
  // Equal sizes are required before y is indexed by x's positions.
  ASSERT_EQ(x.size(), y.size());
  for (std::size_t k = 0; k < x.size(); ++k) {
    EXPECT_EQ(x[k].length, y[k].length) << k;
    EXPECT_EQ(x[k].entry, y[k].entry) << k;
    EXPECT_EQ(x[k].tab, y[k].tab) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    LineCoder, TableChange,
    testing::Values(
        Change{"AddedAtTheLineEnd", "the cat sat on the mat", 0, {"at"}, {"at", "mat"}},
        Change{"Removed", "the cat sat on the mat", 0, {"the", "at"}, {"at"}},
        Change{"Swapped", "abcabcabc xyz abc", 0, {"abc", "xy"}, {"bca", "xy"}},
        Change{"FarAboveTheStart", std::string(40, 'a') + " the end", 0, {"aa"}, {"aa", "end"}},
        Change{"AtTheStartOnly", "ends here " + std::string(30, 'b'), 0, {"bb"}, {"bb", "ends"}},
        Change{"LastEntryGoes", "abab", 0, {"ab"}, {}},
        Change{"PastARawPrefix", "-C-abab -C-", 3, {}, {"-C-", "ab"}},
        Change{"BlanksThatMayBeATab", "ab" + std::string(8, ' ') + "ab ab", 0, {}, {"  ", "ab"}},
        // The costs come out as they were for a stretch between two changes:
        // the work must not stop there.
        Change{"SuffixesAlikeBetweenChanges",
               "cd" + std::string(10, 'q') + "xyz",
               0,
               {"xy", "yz"},
               {"xy", "cd"}},
        Change{"PrefixesAlikeBetweenChanges",
               "xyz" + std::string(10, 'q') + "cd",
               0,
               {"xy", "yz"},
               {"yz", "cd"}},
        Change{"OverlappingMatches", "aaaaaaa", 0, {"aa"}, {"aa", "aaa"}},
        Change{"HighByteLeavesNoCoding",
               "ab\x82"
               "ab",
               0,
               {},
               {"ab"},
               false}),
    [](const auto& p) { return std::string(p.param.name); });

// The cost vector has one element more than the text has bytes, so an empty line still gives a
// single 0. The data pointer of the empty lengths vector may be null here.
TEST(LineCoder, AnEmptyLineCostsNothingEitherWay) {
  Change c{"", "", 0, {}, {"ab"}};
  LineSpec s = Spec(c);
  PhraseMatcher m(c.after);
  std::vector<std::uint8_t> lengths;
  std::vector<int> cost;
  SuffixCosts(s, {&m, -1, lengths.data()}, cost);
  EXPECT_EQ(cost, std::vector<int>{0});
  EXPECT_TRUE(BestSteps(s, {&m, -1, lengths.data()}, cost).empty());
}

// Find gives the entry's index in the table, or -1. "a" is only the start of entries, and "abd"
// leaves them at its last letter.
TEST(PhraseMatcher, FindsWholeEntriesOnly) {
  PhraseMatcher m({"ab", "abc", "x"});
  EXPECT_EQ(m.Find("abc"), 1);
  EXPECT_EQ(m.Find("ab"), 0);
  EXPECT_EQ(m.Find("a"), -1);
  EXPECT_EQ(m.Find("abd"), -1);
  EXPECT_EQ(m.Find("\x82"), -1);
  EXPECT_EQ(PhraseMatcher().Find("ab"), -1);
  EXPECT_EQ(PhraseMatcher(std::vector<std::string>{}).Find("ab"), -1);
}

// With no text to learn from, the table still has its 128 entries, sorted, two bytes each and free
// of the byte passed as the second argument.
TEST(ChoosePhrases, NoLinesGiveTheFillersWithoutThePageBreak) {
  std::vector<std::string> table = ChoosePhrases({}, 'e');
  ASSERT_EQ(table.size(), 128u);
  EXPECT_TRUE(std::is_sorted(table.begin(), table.end()));
  for (const std::string& t : table) {
    EXPECT_EQ(t.size(), 2u) << t;
    EXPECT_EQ(t.find('e'), std::string::npos) << t;
  }
}

}  // namespace
}  // namespace tome
