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
#include <optional>
#include <queue>
#include <utility>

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

// Where in a line the steps of two tables differ, if anywhere.
using Changed = std::optional<StepRange>;

Changed Join(Changed a, Changed b) {
  if (!a || !b) return a ? a : b;
  return StepRange{std::min(a->first, b->first), std::max(a->last, b->last)};
}

// The best coding of one line under the present table. A swap leaves the
// costs of a line that holds the entry it drops but does not use it as they
// were; `stale` says where they would differ, so that working them out again
// later from what they are gives what working them out afresh would.
struct LineState {
  std::vector<int> suffix, prefix;    // the costs of line_coder.h
  std::vector<int> used;              // entries the best coding uses, ascending
  std::vector<std::uint8_t> lengths;  // the table's phrases at each position
  Changed stale;
  // What the line loses without each entry it uses, kept while neither the
  // line's coding nor a table entry it holds changes.
  std::vector<std::pair<int, int>> losses;
  bool lossesKnown = false;
};

struct Search {
  const std::vector<LineSpec>& lines;
  std::vector<Candidate> candidates;
  std::vector<std::string> entries;
  std::vector<std::size_t> source;  // the candidate each entry is
  PhraseMatcher matcher;
  std::vector<LineState> state;
  long total = 0;  // coded bytes of all lines, line ends left out
  std::vector<int> scratch;
  std::vector<Step> steps;
};

bool PhraseByte(std::uint8_t b, std::uint8_t pageBreak) {
  return b >= 0x20 && b < 0x7F && b != pageBreak;
}

// Every place a candidate may start (two phrase bytes or more), with how
// many phrase bytes follow, up to kMaxLength; in the order of the lines.
struct Starts {
  std::vector<Occurrence> at;
  std::vector<std::uint8_t> run;
};

Starts FindStarts(const std::vector<LineSpec>& lines, std::uint8_t pageBreak) {
  Starts st;
  for (std::uint32_t l = 0; l < lines.size(); ++l) {
    std::string_view t = lines[l].text;
    for (std::size_t p = lines[l].rawPrefix; p < t.size(); ++p) {
      std::size_t run = 0;
      while (run < kMaxLength && p + run < t.size() &&
             PhraseByte(static_cast<std::uint8_t>(t[p + run]), pageBreak))
        ++run;
      if (run < kMinLength) continue;
      st.at.push_back({l, static_cast<std::uint16_t>(p)});
      st.run.push_back(static_cast<std::uint8_t>(run));
    }
  }
  return st;
}

// A place's sort key: the text there in base 95 (phrase bytes are 20h..7Eh,
// and 95^6 < 2^40) above the place's index, so equal texts come together in
// the order of the lines. A corpus of more places than the index holds has
// its candidates looked for in the first ones.
constexpr unsigned kIndexBits = 24;
constexpr std::size_t kMaxStarts = std::size_t{1} << kIndexBits;

std::uint64_t SortKey(std::string_view text, std::size_t index) {
  std::uint64_t k = 0;
  for (char ch : text) k = k * 95 + (static_cast<std::uint8_t>(ch) - 0x20);
  return (k << kIndexBits) | index;
}

// Sorts keys pushed in the order of their indexes by their texts, a byte
// at a time and stably (a radix sort), which sorts them by both.
void SortByText(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& spare) {
  std::uint64_t texts = 0;
  for (std::uint64_t k : keys) texts |= k >> kIndexBits;
  spare.resize(keys.size());
  for (unsigned shift = kIndexBits; (texts >> (shift - kIndexBits)) != 0; shift += 8) {
    std::size_t start[257] = {};
    for (std::uint64_t k : keys) ++start[((k >> shift) & 0xFF) + 1];
    for (std::size_t b = 0; b < 256; ++b) start[b + 1] += start[b];
    for (std::uint64_t k : keys) spare[start[(k >> shift) & 0xFF]++] = k;
    keys.swap(spare);
  }
}

// The candidates of one length, from the places sorted by their keys.
void AddCandidates(const std::vector<LineSpec>& lines, const Starts& st, std::size_t len,
                   std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& spare,
                   std::vector<Candidate>& out) {
  keys.clear();
  std::size_t places = std::min(st.at.size(), kMaxStarts);
  for (std::size_t k = 0; k < places; ++k)
    if (st.run[k] >= len)
      keys.push_back(SortKey(lines[st.at[k].line].text.substr(st.at[k].pos, len), k));
  SortByText(keys, spare);
  for (std::size_t i = 0, j; i < keys.size(); i = j) {
    for (j = i; j < keys.size() && keys[j] >> kIndexBits == keys[i] >> kIndexBits;) ++j;
    if (j - i < 2) continue;
    const Occurrence& first = st.at[keys[i] & (kMaxStarts - 1)];
    Candidate c{std::string(lines[first.line].text.substr(first.pos, len)), {}};
    c.at.reserve(j - i);
    for (std::size_t k = i; k < j; ++k) c.at.push_back(st.at[keys[k] & (kMaxStarts - 1)]);
    out.push_back(std::move(c));
  }
}

// Every substring of 2 to 6 phrase bytes that occurs at least twice. Their
// order does not matter: every choice among them breaks ties by the text.
std::vector<Candidate> FindCandidates(const std::vector<LineSpec>& lines, std::uint8_t pageBreak) {
  Starts st = FindStarts(lines, pageBreak);
  std::vector<std::uint64_t> keys, spare;
  std::vector<Candidate> out;
  for (std::size_t len = kMinLength; len <= kMaxLength; ++len)
    AddCandidates(lines, st, len, keys, spare, out);
  return out;
}

// A candidate's places in a line.
std::pair<const Occurrence*, const Occurrence*> PlacesIn(const Candidate& c, std::uint32_t line) {
  return std::equal_range(c.at.data(), c.at.data() + c.at.size(), Occurrence{line, 0},
                          [](const Occurrence& a, const Occurrence& b) { return a.line < b.line; });
}

// Where a candidate occurs in a line.
Changed Where(const Candidate& c, std::uint32_t line) {
  auto [from, to] = PlacesIn(c, line);
  if (from == to) return std::nullopt;
  return StepRange{from->pos, std::prev(to)->pos};
}

// Puts the candidate's phrase at its places in line l into the line's
// lengths, or takes it out.
void Mark(Search& s, const Candidate& c, std::uint32_t l, bool on) {
  auto bit = static_cast<std::uint8_t>(1u << c.text.size());
  std::vector<std::uint8_t>& lengths = s.state[l].lengths;
  for (auto [from, to] = PlacesIn(c, l); from != to; ++from)
    lengths[from->pos] = on ? lengths[from->pos] | bit : lengths[from->pos] & ~bit;
}

// The costs of line l after a change of the table at `changed`.
void Reparse(Search& s, std::size_t l, Changed changed) {
  const LineSpec& line = s.lines[l];
  LineState& st = s.state[l];
  if (st.lengths.empty()) st.lengths.assign(line.text.size(), 0);
  PhraseUse use{&s.matcher, -1, st.lengths.data()};
  changed = Join(std::exchange(st.stale, std::nullopt), changed);
  if (!st.suffix.empty() && !changed) return;
  st.lossesKnown = false;
  s.total -= st.suffix.empty() ? 0 : st.suffix[0];
  if (st.suffix.empty()) {
    SuffixCosts(line, use, st.suffix);
    PrefixCosts(line, use, st.prefix);
  } else {
    UpdateSuffixCosts(line, use, st.suffix, *changed);
    UpdatePrefixCosts(line, use, st.prefix, *changed);
  }
  s.total += st.suffix[0];
  st.used.clear();
  BestSteps(line, use, st.suffix, s.steps);
  for (const Step& step : s.steps)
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

// The full cost of line l under the table `use` that differs from the
// present one at `changed`, from the line's costs.
int CostUnder(Search& s, std::uint32_t l, PhraseUse use, Changed changed) {
  const LineState& st = s.state[l];
  changed = Join(st.stale, changed);
  if (!changed) return st.suffix[0];
  s.scratch = st.suffix;
  UpdateSuffixCosts(s.lines[l], use, s.scratch, *changed);
  return s.scratch[0];
}

void AddEntry(Search& s, std::size_t i) {
  const Candidate& c = s.candidates[i];
  s.entries.push_back(c.text);
  s.source.push_back(i);
  s.matcher = PhraseMatcher(s.entries);
  for (std::uint32_t l : LinesOf(c)) {
    Mark(s, c, l, true);
    Reparse(s, l, Where(c, l));
  }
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
    AddEntry(s, i);
  }
}

// What removing each entry would cost, from re-coding the lines that use it.
std::vector<long> Losses(Search& s) {
  std::vector<long> loss(s.entries.size(), 0);
  for (std::uint32_t l = 0; l < s.lines.size(); ++l) {
    LineState& st = s.state[l];
    if (!st.lossesKnown) {
      st.losses.clear();
      for (int e : st.used) {
        const Candidate& c = s.candidates[s.source[e]];
        Mark(s, c, l, false);
        int cost = CostUnder(s, l, {&s.matcher, e, st.lengths.data()}, Where(c, l));
        Mark(s, c, l, true);
        st.losses.push_back({e, cost - st.suffix[0]});
      }
      st.lossesKnown = true;
    }
    for (auto [e, d] : st.losses) loss[e] += d;
  }
  return loss;
}

// The candidates not in the table with the best estimated savings, as
// many as a round tries, best first.
std::vector<std::pair<long, std::size_t>> RankCandidates(const Search& s) {
  std::vector<bool> inTable(s.candidates.size(), false);
  for (std::size_t i : s.source) inTable[i] = true;
  std::vector<std::pair<long, std::size_t>> ranked;
  for (std::size_t i = 0; i < s.candidates.size(); ++i) {
    if (inTable[i]) continue;
    long g = Gain(s, s.candidates[i]);
    if (g > 0) ranked.push_back({g, i});
  }
  std::size_t kept = std::min(ranked.size(), kTriesPerRound);
  std::partial_sort(ranked.begin(), ranked.begin() + kept, ranked.end(), BetterGain{s});
  ranked.resize(kept);
  return ranked;
}

// Entry `slot` replaced by a candidate: the lines whose coding can change are
// those that use the entry and those that hold the candidate.
struct Swap {
  std::size_t slot = 0, candidate = 0;
  std::vector<std::uint32_t> lines;
  long delta = 0;  // exact change of the total
};

void WeighSwap(Search& s, std::size_t slot, std::size_t i, Swap& w) {
  const Candidate& c = s.candidates[i];
  const Candidate& old = s.candidates[s.source[slot]];
  w.slot = slot, w.candidate = i;
  w.lines = LinesOf(c);
  for (std::uint32_t l = 0; l < s.lines.size(); ++l)
    if (std::binary_search(s.state[l].used.begin(), s.state[l].used.end(), int(slot)))
      w.lines.push_back(l);
  std::sort(w.lines.begin(), w.lines.end());
  w.lines.erase(std::unique(w.lines.begin(), w.lines.end()), w.lines.end());
  // The lengths stand for the table weighed: its costs need no trie.
  w.delta = 0;
  for (std::uint32_t l : w.lines) {
    Mark(s, old, l, false), Mark(s, c, l, true);
    PhraseUse use{&s.matcher, -1, s.state[l].lengths.data()};
    w.delta += CostUnder(s, l, use, Join(Where(old, l), Where(c, l))) - s.state[l].suffix[0];
    Mark(s, c, l, false), Mark(s, old, l, true);
  }
}

void Commit(Search& s, Swap& w) {
  const Candidate& old = s.candidates[s.source[w.slot]];
  const Candidate& c = s.candidates[w.candidate];
  for (std::uint32_t l : LinesOf(old)) {
    Mark(s, old, l, false);
    s.state[l].lossesKnown = false;
    if (!std::binary_search(w.lines.begin(), w.lines.end(), l))
      s.state[l].stale = Join(s.state[l].stale, Where(old, l));
  }
  s.entries[w.slot] = c.text;
  s.source[w.slot] = w.candidate;
  s.matcher = PhraseMatcher(s.entries);
  for (std::uint32_t l : LinesOf(c)) Mark(s, c, l, true);
  for (std::uint32_t l : w.lines) Reparse(s, l, Join(Where(old, l), Where(c, l)));
}

// One round: the best-looking candidates, each tried in place of the weakest
// entry left, kept only when the total goes down.
bool RefineOnce(Search& s) {
  std::vector<long> loss = Losses(s);
  std::vector<std::size_t> weakest(s.entries.size());
  std::iota(weakest.begin(), weakest.end(), 0);
  std::stable_sort(weakest.begin(), weakest.end(),
                   [&](std::size_t a, std::size_t b) { return loss[a] < loss[b]; });
  std::size_t next = 0;
  Swap w;
  for (const auto& [gain, i] : RankCandidates(s)) {
    if (next == weakest.size()) break;
    WeighSwap(s, weakest[next], i, w);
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
  Search s{lines,
           FindCandidates(lines, pageBreak),
           {},
           {},
           PhraseMatcher(std::vector<std::string>()),
           {},
           0,
           {},
           {}};
  s.state.resize(lines.size());
  for (std::size_t l = 0; l < lines.size(); ++l) Reparse(s, l, std::nullopt);
  Fill(s);
  for (int round = 0; round < kMaxRounds && s.entries.size() == kEntries; ++round)
    if (!RefineOnce(s)) break;
  Complete(s.entries, pageBreak);
  return s.entries;
}

}  // namespace tome
