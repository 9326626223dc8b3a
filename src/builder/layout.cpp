// Tail sharing: sorting the coded lines by their reversed bytes brings every
// line next to a line that it ends, if there is one.
#include <algorithm>
#include <map>

#include "builder/blocks.h"

namespace tome {

namespace {

bool ReversedLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.rbegin(), a.rend(), b.rbegin(), b.rend());
}

bool EndsWith(const std::string& whole, const std::string& tail) {
  return whole.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), whole.rbegin());
}

}  // namespace

TextLayout ShareTails(const std::vector<std::string>& lines) {
  std::vector<std::string> distinct(lines);
  std::sort(distinct.begin(), distinct.end(), ReversedLess);
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  std::size_t n = distinct.size();
  std::vector<bool> covered(n, false);
  for (std::size_t i = 0; i + 1 < n; ++i) covered[i] = EndsWith(distinct[i + 1], distinct[i]);

  std::map<std::string, std::size_t> index;
  for (std::size_t i = 0; i < n; ++i) index.emplace(distinct[i], i);
  // Whole lines go into the block in the order the document first uses them.
  TextLayout out;
  std::vector<std::size_t> at(n, SIZE_MAX);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    std::size_t i = index[lines[l]];
    while (covered[i]) ++i;
    if (at[i] != SIZE_MAX) continue;
    at[i] = out.text.size();
    out.text += distinct[i];
    if (out.text.size() > kMaxLargeTextBytes && out.firstOver == SIZE_MAX) out.firstOver = l;
  }
  for (std::size_t i = n; i-- > 0;)
    if (covered[i]) at[i] = at[i + 1] + distinct[i + 1].size() - distinct[i].size();
  for (const std::string& l : lines) out.start.push_back(at[index[l]]);
  return out;
}

}  // namespace tome
