// The dynamic programme behind every ordinary line.
#include "builder/line_coder.h"

#include <algorithm>

#include "builder/columns.h"

namespace tome {

namespace {

// A position offers at most this many phrases; any more are not taken.
constexpr int kMaxMatches = 8;

// StepBytes writes entry 0 as 7Fh, entry 1 as 80h and so on, so a text byte of 7Fh to FEh may
// stand plain only when highBytesPlain is set. FFh may stand plain either way.
bool PlainAllowed(const LineSpec& s, std::size_t i) {
  auto b = static_cast<std::uint8_t>(s.text[i]);
  return s.highBytesPlain || b < 0x7F || b == 0xFF;
}

[[gnu::always_inline]] inline bool TabAllowed(const LineSpec& s, std::size_t i) {
  return i >= s.rawPrefix && i < s.tabAt.size() && s.tabAt[i];
}

// Calls fn(length, entry) for every phrase that may start at i, shortest
// first.
template <typename Fn>
void ForEachPhrase(const LineSpec& s, PhraseUse p, std::size_t i, Fn&& fn) {
  if (p.matcher == nullptr || i < s.rawPrefix) return;
  int n = 0;
  p.matcher->ForEachMatch(s.text, i, p.skip, [&](int len, int id) {
    if (n++ < kMaxMatches) fn(len, id);
  });
}

// Calls fn(length) for every phrase that may start at i, shortest first.
template <typename Fn>
void ForEachPhraseLength(const LineSpec& s, PhraseUse p, std::size_t i, Fn&& fn) {
  if (p.lengths == nullptr) return ForEachPhrase(s, p, i, [&](int len, int) { fn(len); });
  if (i < s.rawPrefix) return;
  for (unsigned bits = p.lengths[i]; bits != 0; bits &= bits - 1) fn(__builtin_ctz(bits));
}

// Calls fn(length) for every step that may start at i.
template <typename Fn>
void ForEachLength(const LineSpec& s, PhraseUse p, std::size_t i, Fn&& fn) {
  ForEachPhraseLength(s, p, i, fn);
  if (TabAllowed(s, i)) fn(kTabWidth);
  if (PlainAllowed(s, i)) fn(1);
}

int SuffixCostAt(const LineSpec& s, PhraseUse p, const std::vector<int>& cost, std::size_t i) {
  int best = kNoCoding;
  ForEachLength(s, p, i, [&](int len) { best = std::min(best, cost[i + len]); });
  return std::min(kNoCoding, best + 1);
}

void PushPrefixCost(const LineSpec& s, PhraseUse p, std::vector<int>& cost, std::size_t i) {
  if (cost[i] >= kNoCoding) return;
  ForEachLength(s, p, i, [&](int len) {
    int& to = cost[i + len];
    to = std::min(to, cost[i] + 1);
  });
}

// The longest step: once that many costs in a row come out as they were,
// where no step changed, every cost past them is as it was.
std::size_t Window(PhraseUse p) {
  // Lengths given per position are under 8, no longer than a tab.
  static_assert(kTabWidth >= 7);
  if (p.lengths != nullptr || p.matcher == nullptr) return kTabWidth;
  return std::max<std::size_t>(kTabWidth, p.matcher->longest());
}

}  // namespace

void SuffixCosts(const LineSpec& s, PhraseUse p, std::vector<int>& cost) {
  std::size_t n = s.text.size();
  cost.assign(n + 1, kNoCoding);
  cost[n] = 0;
  for (std::size_t i = n; i-- > 0;) cost[i] = SuffixCostAt(s, p, cost, i);
}

void PrefixCosts(const LineSpec& s, PhraseUse p, std::vector<int>& cost) {
  std::size_t n = s.text.size();
  cost.assign(n + 1, kNoCoding);
  cost[0] = 0;
  for (std::size_t i = 0; i < n; ++i) PushPrefixCost(s, p, cost, i);
}

void UpdateSuffixCosts(const LineSpec& s, PhraseUse p, std::vector<int>& cost, StepRange changed) {
  const std::size_t window = Window(p);
  std::size_t same = 0;
  for (std::size_t i = changed.last + 1; i-- > 0 && same < window;) {
    int c = SuffixCostAt(s, p, cost, i);
    same = i < changed.first && c == cost[i] ? same + 1 : 0;
    cost[i] = c;
  }
}

void UpdatePrefixCosts(const LineSpec& s, PhraseUse p, std::vector<int>& cost, StepRange changed) {
  const std::size_t n = s.text.size(), window = Window(p);
  thread_local std::vector<int> old;
  old.assign(cost.begin() + changed.first + 1, cost.end());
  std::fill(cost.begin() + changed.first + 1, cost.end(), kNoCoding);
  std::size_t same = 0;
  for (std::size_t i = changed.first > window ? changed.first - window : 0; i < n; ++i) {
    if (i > changed.first) {
      same = i > changed.last && cost[i] == old[i - changed.first - 1] ? same + 1 : 0;
      if (same == window) {
        std::copy(old.begin() + (i - changed.first), old.end(), cost.begin() + i + 1);
        return;
      }
    }
    PushPrefixCost(s, p, cost, i);
  }
}

std::vector<Step> BestSteps(const LineSpec& s, PhraseUse p, const std::vector<int>& suffixCost) {
  std::vector<Step> steps;
  BestSteps(s, p, suffixCost, steps);
  return steps;
}

void BestSteps(const LineSpec& s, PhraseUse p, const std::vector<int>& suffixCost,
               std::vector<Step>& steps) {
  steps.clear();
  for (std::size_t i = 0; i < s.text.size() && suffixCost[i] < kNoCoding;) {
    auto fits = [&](int len) { return 1 + suffixCost[i + len] == suffixCost[i]; };
    // The longest phrase that fits, then the tab, then the plain byte.
    Step chosen;
    bool found = false;
    if (p.lengths == nullptr) {
      ForEachPhrase(s, p, i, [&](int len, int id) {
        if (fits(len)) chosen = {len, id, false}, found = true;
      });
    } else {
      ForEachPhraseLength(s, p, i, [&](int len) {
        if (fits(len)) chosen.length = len, found = true;
      });
      if (found) chosen.entry = p.matcher->Find(s.text.substr(i, chosen.length));
    }
    if (!found && TabAllowed(s, i) && fits(kTabWidth)) chosen = {kTabWidth, -1, true};
    steps.push_back(chosen);
    i += chosen.length;
  }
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
