// The optimal coding of one ordinary line against a phrase table: a dynamic
// programme over the line's positions, each step a plain byte (a tab that
// must stay a tab among them), a tab for eight blanks or a phrase code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "builder/phrase_match.h"

namespace tome {

// What a line allows at each position.
struct LineSpec {
  std::string_view text;       // the line as NormaliseTabs leaves it
  std::size_t rawPrefix = 0;   // leading bytes that must stay plain bytes
  std::vector<bool> tabAt;     // tabAt[i]: the 8 blanks at i may be one tab
  bool highBytesPlain = true;  // bytes 7Fh..FEh may stand as themselves
};

// The phrases a coding may use (null: none) and one entry to leave out (-1:
// none), as when weighing what an entry is worth.
struct PhraseUse {
  const PhraseMatcher* matcher = nullptr;
  int skip = -1;
  // Set, it tells the costs the phrase lengths that may start at each
  // position (bit k: k characters) in the matcher's place, skip included;
  // the steps of a coding still name their entries from the matcher.
  const std::uint8_t* lengths = nullptr;
};

constexpr int kNoCoding = 1 << 28;

// cost[i]: the fewest bytes that code text[i..] (kNoCoding when impossible).
void SuffixCosts(const LineSpec& s, PhraseUse p, std::vector<int>& cost);
// cost[i]: the fewest bytes that code text[..i).
void PrefixCosts(const LineSpec& s, PhraseUse p, std::vector<int>& cost);

// The positions, first to last, whose steps differ between two tables (the
// matches of the entries that came and went).
struct StepRange {
  std::size_t first = 0, last = 0;
};
// The same costs, brought from the table before a change to the table p,
// where only the steps at positions in `changed` differ; last < the line's
// length. Only the costs that may move are worked out again.
void UpdateSuffixCosts(const LineSpec& s, PhraseUse p, std::vector<int>& cost, StepRange changed);
void UpdatePrefixCosts(const LineSpec& s, PhraseUse p, std::vector<int>& cost, StepRange changed);

struct Step {
  int length = 1;  // characters of the line it covers
  int entry = -1;  // phrase entry, or -1
  bool tab = false;
};

// The steps of an optimal coding, found from the suffix costs; the steps
// from any position depend only on the line from there on, so equal tails
// get equal codings.
std::vector<Step> BestSteps(const LineSpec& s, PhraseUse p, const std::vector<int>& suffixCost);
void BestSteps(const LineSpec& s, PhraseUse p, const std::vector<int>& suffixCost,
               std::vector<Step>& steps);

// The coded bytes of those steps.
std::string StepBytes(std::string_view text, const std::vector<Step>& steps);

}  // namespace tome
