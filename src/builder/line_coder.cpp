// The dynamic programme behind every ordinary line.
#include "builder/line_coder.h"

#include <algorithm>

#include "builder/columns.h"

namespace tome {

namespace {

// StepBytes writes entry 0 as 7Fh, entry 1 as 80h and so on, so a text byte of 7Fh to FEh may
// stand plain only when highBytesPlain is set. FFh may stand plain either way.
bool PlainAllowed(const LineSpec& s, std::size_t i) {
  auto b = static_cast<std::uint8_t>(s.text[i]);
  return s.highBytesPlain || b < 0x7F || b == 0xFF;
}

// tabAt may be shorter than the text, even empty; a position past its end simply allows no tab.
bool TabAllowed(const LineSpec& s, std::size_t i) {
  return i >= s.rawPrefix && i < s.tabAt.size() && s.tabAt[i];
}

// Calls fn(step) for every step that may start at i, longest phrase first,
// then the tab, then the plain byte.
template <typename Fn>
void ForEachStep(const LineSpec& s, PhraseUse p, std::size_t i, Fn&& fn) {
  if (p.matcher != nullptr && i >= s.rawPrefix) {
    Step found[8];
    int n = 0;
    p.matcher->ForEachMatch(s.text, i, p.skip, [&](int len, int id) {
      if (n < 8) found[n++] = {len, id, false};
    });
    while (n > 0) fn(found[--n]);
  }
  if (TabAllowed(s, i)) fn(Step{kTabWidth, -1, true});
  if (PlainAllowed(s, i)) fn(Step{});
}

}  // namespace

void SuffixCosts(const LineSpec& s, PhraseUse p, std::vector<int>& cost) {
  std::size_t n = s.text.size();
  // The min in each step keeps an impossible position at exactly kNoCoding, and 1 + kNoCoding is
  // still far from overflowing an int.
  cost.assign(n + 1, kNoCoding);
  cost[n] = 0;
  // Right to left, since every step from i reads a cost further right, which must be final by
  // then.
  for (std::size_t i = n; i-- > 0;) {
    ForEachStep(s, p, i,
                [&](const Step& st) { cost[i] = std::min(cost[i], 1 + cost[i + st.length]); });
  }
}

void PrefixCosts(const LineSpec& s, PhraseUse p, std::vector<int>& cost) {
  std::size_t n = s.text.size();
  cost.assign(n + 1, kNoCoding);
  cost[0] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (cost[i] >= kNoCoding) continue;
    ForEachStep(s, p, i, [&](const Step& st) {
      int& to = cost[i + st.length];
      to = std::min(to, cost[i] + 1);
    });
  }
}

// suffixCost must come from SuffixCosts with the same s and p, or no step fits the costs. An
// impossible line gives no steps.
std::vector<Step> BestSteps(const LineSpec& s, PhraseUse p, const std::vector<int>& suffixCost) {
  std::vector<Step> steps;
  for (std::size_t i = 0; i < s.text.size() && suffixCost[i] < kNoCoding;) {
    Step chosen;
    bool found = false;
    ForEachStep(s, p, i, [&](const Step& st) {
      // The first step that fits wins, so ties go to the longest phrase, then the tab. With
      // suffixCost[0] = 3 and suffixCost[4] = 2, a phrase of 4 at 0 is taken.
      if (!found && 1 + suffixCost[i + st.length] == suffixCost[i]) chosen = st, found = true;
    });
    steps.push_back(chosen);
    i += chosen.length;
  }
  return steps;
}

std::string StepBytes(std::string_view text, const std::vector<Step>& steps) {
  std::string out;
  std::size_t i = 0;
  for (const Step& st : steps) {
    if (st.tab)
      out += '\t';
    else if (st.entry >= 0)
      out += static_cast<char>(0x7F + st.entry);
    else
      out += text[i];
    i += st.length;
  }
  return out;
}

}  // namespace tome
