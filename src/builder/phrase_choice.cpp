// The phrase table search. Every step is a pure function of the lines, so
// the same manual always gets the same table.
//
// The table is filled greedily, each time with the candidate that saves most
// given the entries already chosen (savings only shrink as the table grows,
// so stale figures serve as upper bounds). Then rounds of exact single swaps
// replace weak entries while the total goes down.
#include "builder/phrase_choice.h"

#include <algorithm>
#include <numeric>
#include <queue>
#include <unordered_set>

#include "doc/format.h"

namespace tome {

namespace {

constexpr std::size_t kEntries = kPhraseCount;
constexpr std::size_t kMinLength = 2, kMaxLength = kPhraseChars;
constexpr int kMaxRounds = 40;
constexpr std::size_t kTriesPerRound = 24;

struct Occurrence {
  std::uint32_t line;
  std::uint16_t pos;
};

struct Candidate {
  std::string text;
  std::vector<Occurrence> at;  // by line, then position
};

// The best coding of one line under the present table.
struct LineState {
  std::vector<int> suffix, prefix;  // the costs of line_coder.h
  std::vector<int> used;            // entries the best coding uses, ascending
};

struct Search {
  const std::vector<LineSpec>& lines;
  std::vector<Candidate> candidates;
  std::vector<std::string> entries;
  PhraseMatcher matcher;
  std::vector<LineState> state;
  long total = 0;  // coded bytes of all lines, line ends left out
};

bool PhraseByte(std::uint8_t b, std::uint8_t pageBreak) {
  return b >= 0x20 && b < 0x7F && b != pageBreak;
}

std::uint64_t Key(std::string_view s) {
  std::uint64_t k = 0;
  for (std::size_t j = 0; j < kMaxLength; ++j)
    k = (k << 8) | (j < s.size() ? static_cast<std::uint8_t>(s[j]) : 0);
  return (k << 8) | s.size();
}

struct Hit {
  std::uint64_t key;
  Occurrence at;
};

void CollectHits(const std::vector<LineSpec>& lines, std::uint8_t pageBreak,
                 std::vector<Hit>& hits) {
  for (std::uint32_t l = 0; l < lines.size(); ++l) {
    std::string_view t = lines[l].text;
    for (std::size_t p = lines[l].rawPrefix; p < t.size(); ++p) {
      for (std::size_t len = 1; len <= kMaxLength && p + len <= t.size(); ++len) {
        if (!PhraseByte(static_cast<std::uint8_t>(t[p + len - 1]), pageBreak)) break;
        if (len >= kMinLength)
          hits.push_back({Key(t.substr(p, len)), {l, static_cast<std::uint16_t>(p)}});
      }
    }
  }
}

// Every substring of 2 to 6 phrase bytes that occurs at least twice.
std::vector<Candidate> FindCandidates(const std::vector<LineSpec>& lines, std::uint8_t pageBreak) {
  std::vector<Hit> hits;
  CollectHits(lines, pageBreak, hits);
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    return a.key != b.key ? a.key < b.key
                          : (a.at.line != b.at.line ? a.at.line < b.at.line : a.at.pos < b.at.pos);
  });
  std::vector<Candidate> out;
  for (std::size_t i = 0, j; i < hits.size(); i = j) {
    for (j = i; j < hits.size() && hits[j].key == hits[i].key;) ++j;
    if (j - i < 2) continue;
    const Occurrence& first = hits[i].at;
    Candidate c{std::string(lines[first.line].text.substr(first.pos, hits[i].key & 0xFF)), {}};
    for (std::size_t k = i; k < j; ++k) c.at.push_back(hits[k].at);
    out.push_back(std::move(c));
  }
  return out;
}

void Reparse(Search& s, std::size_t l) {
  const LineSpec& line = s.lines[l];
  LineState& st = s.state[l];
  PhraseUse use{&s.matcher, -1};
  s.total -= st.suffix.empty() ? 0 : st.suffix[0];
  SuffixCosts(line, use, st.suffix);
  PrefixCosts(line, use, st.prefix);
  s.total += st.suffix[0];
  st.used.clear();
  for (const Step& step : BestSteps(line, use, st.suffix))
    if (step.entry >= 0) st.used.push_back(step.entry);
  std::sort(st.used.begin(), st.used.end());
  st.used.erase(std::unique(st.used.begin(), st.used.end()), st.used.end());
}

// The lines that hold a candidate, each once.
std::vector<std::uint32_t> LinesOf(const Candidate& c) {
  std::vector<std::uint32_t> lines;
  for (const Occurrence& o : c.at)
    if (lines.empty() || lines.back() != o.line) lines.push_back(o.line);
  return lines;
}

// What adding the candidate would save: at each occurrence, the best coding
// that uses it there against the best coding now; occurrences in one line
// are taken left to right without overlap.
long Gain(const Search& s, const Candidate& c) {
  long gain = 0;
  std::size_t len = c.text.size();
  std::uint32_t line = UINT32_MAX;
  std::size_t lastEnd = 0;
  for (const Occurrence& o : c.at) {
    if (o.line != line) line = o.line, lastEnd = 0;
    if (o.pos < lastEnd) continue;
    const std::vector<int>& suf = s.state[o.line].suffix;
    int with = s.state[o.line].prefix[o.pos] + 1 + suf[o.pos + len];
    if (with < suf[0]) gain += suf[0] - with, lastEnd = o.pos + len;
  }
  return gain;
}

// Orders (gain, candidate) pairs best first; ties go by the text.
struct BetterGain {
  const Search& s;
  bool operator()(const std::pair<long, std::size_t>& a,
                  const std::pair<long, std::size_t>& b) const {
    if (a.first != b.first) return a.first > b.first;
    return s.candidates[a.second].text < s.candidates[b.second].text;
  }
};

void AddEntry(Search& s, const Candidate& c) {
  s.entries.push_back(c.text);
  s.matcher = PhraseMatcher(s.entries);
  for (std::uint32_t l : LinesOf(c)) Reparse(s, l);
}

// Lazy greedy: a candidate whose fresh saving still beats every stale
// figure below it is the best one.
void Fill(Search& s) {
  auto worse = [&](const auto& a, const auto& b) { return BetterGain{s}(b, a); };
  std::priority_queue<std::pair<long, std::size_t>, std::vector<std::pair<long, std::size_t>>,
                      decltype(worse)>
      queue(worse);
  for (std::size_t i = 0; i < s.candidates.size(); ++i) queue.push({Gain(s, s.candidates[i]), i});
  while (s.entries.size() < kEntries && !queue.empty()) {
    auto [stale, i] = queue.top();
    queue.pop();
    long fresh = Gain(s, s.candidates[i]);
    if (fresh <= 0) continue;
    if (!queue.empty() && BetterGain{s}(queue.top(), {fresh, i})) {
      queue.push({fresh, i});
      continue;
    }
    AddEntry(s, s.candidates[i]);
  }
}

// What removing each entry would cost, from re-coding the lines that use it.
std::vector<long> Losses(const Search& s) {
  std::vector<long> loss(s.entries.size(), 0);
  std::vector<int> cost;
  for (std::size_t l = 0; l < s.lines.size(); ++l) {
    for (int e : s.state[l].used) {
      SuffixCosts(s.lines[l], {&s.matcher, e}, cost);
      loss[e] += cost[0] - s.state[l].suffix[0];
    }
  }
  return loss;
}

// Candidates not in the table, best estimated saving first.
std::vector<std::pair<long, std::size_t>> RankCandidates(const Search& s) {
  std::unordered_set<std::string> inTable(s.entries.begin(), s.entries.end());
  std::vector<std::pair<long, std::size_t>> ranked;
  for (std::size_t i = 0; i < s.candidates.size(); ++i) {
    if (inTable.count(s.candidates[i].text)) continue;
    long g = Gain(s, s.candidates[i]);
    if (g > 0) ranked.push_back({g, i});
  }
  std::sort(ranked.begin(), ranked.end(), BetterGain{s});
  return ranked;
}

// Entry `slot` replaced by a candidate: the lines whose coding can change are
// those that use the entry and those that hold the candidate.
struct Swap {
  std::vector<std::string> entries;
  PhraseMatcher matcher;
  std::vector<std::uint32_t> lines;
  long delta = 0;  // exact change of the total
};

void WeighSwap(const Search& s, std::size_t slot, const Candidate& c, Swap& w) {
  w.entries = s.entries;
  w.entries[slot] = c.text;
  w.matcher = PhraseMatcher(w.entries);
  w.lines = LinesOf(c);
  for (std::uint32_t l = 0; l < s.lines.size(); ++l)
    if (std::binary_search(s.state[l].used.begin(), s.state[l].used.end(), int(slot)))
      w.lines.push_back(l);
  std::sort(w.lines.begin(), w.lines.end());
  w.lines.erase(std::unique(w.lines.begin(), w.lines.end()), w.lines.end());
  std::vector<int> cost;
  w.delta = 0;
  for (std::uint32_t l : w.lines) {
    SuffixCosts(s.lines[l], {&w.matcher, -1}, cost);
    w.delta += cost[0] - s.state[l].suffix[0];
  }
}

void Commit(Search& s, Swap& w) {
  s.entries = std::move(w.entries);
  s.matcher = std::move(w.matcher);
  for (std::uint32_t l : w.lines) Reparse(s, l);
}

// One round: the best-looking candidates, each tried in place of the weakest
// entry left, kept only when the total goes down.
bool RefineOnce(Search& s) {
  std::vector<long> loss = Losses(s);
  std::vector<std::size_t> weakest(s.entries.size());
  std::iota(weakest.begin(), weakest.end(), 0);
  std::stable_sort(weakest.begin(), weakest.end(),
                   [&](std::size_t a, std::size_t b) { return loss[a] < loss[b]; });
  std::size_t next = 0, tried = 0;
  Swap w;
  for (const auto& [gain, i] : RankCandidates(s)) {
    if (tried++ == kTriesPerRound || next == weakest.size()) break;
    WeighSwap(s, weakest[next], s.candidates[i], w);
    if (w.delta >= 0) continue;
    Commit(s, w);
    ++next;
  }
  return next > 0;
}

// Short entries that keep the table full when a manual offers too few
// candidates; any of them may still be used.
constexpr const char* kFillers[] = {"  ", "e ", " t", "th", "he", "s ", "in", " a", "er", "an",
                                    "d ", "re", "on", " s", "t ", "en", "at", "or", "es", "nd",
                                    ", ", ". ", "ti", "te", "is", "ar", "it", "al", "ed", "ou"};

void Complete(std::vector<std::string>& entries, std::uint8_t pageBreak) {
  auto add = [&](const std::string& f) {
    bool usable = f.find(static_cast<char>(pageBreak)) == std::string::npos;
    if (entries.size() < kEntries && usable &&
        std::find(entries.begin(), entries.end(), f) == entries.end())
      entries.push_back(f);
  };
  for (const char* f : kFillers) add(f);
  for (char a = 'a'; a <= 'z'; ++a)
    for (char b = 'a'; b <= 'z'; ++b) add(std::string{a, b});
  std::stable_sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() > b.size() : a < b;
  });
}

}  // namespace

std::vector<std::string> ChoosePhrases(const std::vector<LineSpec>& lines, std::uint8_t pageBreak) {
  Search s{lines, FindCandidates(lines, pageBreak),
           {},    PhraseMatcher(std::vector<std::string>()),
           {},    0};
  s.state.resize(lines.size());
  for (std::size_t l = 0; l < lines.size(); ++l) Reparse(s, l);
  Fill(s);
  for (int round = 0; round < kMaxRounds && s.entries.size() == kEntries; ++round)
    if (!RefineOnce(s)) break;
  Complete(s.entries, pageBreak);
  return s.entries;
}

}  // namespace tome
