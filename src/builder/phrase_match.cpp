// Builds the trie; a repeated entry keeps its first index.
#include "builder/phrase_match.h"

#include <algorithm>

namespace tome {

// The entries are read twice: the first pass gives each byte they use a class and bounds the node
// count, so that the second can thread them through one flat edge table that never has to grow.
PhraseMatcher::PhraseMatcher(const std::vector<std::string>& entries) {
  std::size_t nodes = 1;
  for (const std::string& e : entries) {
    nodes += e.size();
    longest_ = std::max(longest_, e.size());
    for (char ch : e) {
      std::uint16_t& c = class_[static_cast<std::uint8_t>(ch)];
      if (c == 0) c = static_cast<std::uint16_t>(stride_++);
    }
  }
  next_.assign(nodes * stride_, 0);
  entry_.reserve(nodes);
  entry_.push_back(-1);
  for (std::size_t e = 0; e < entries.size(); ++e) {
    std::size_t node = 0;
    for (char ch : entries[e]) {
      std::uint16_t& to = next_[node * stride_ + class_[static_cast<std::uint8_t>(ch)]];
      // Edge 0 stands for none, since no edge leads back to the root.
      if (to == 0) {
        to = static_cast<std::uint16_t>(entry_.size());
        entry_.push_back(-1);
      }
      node = to;
    }
    if (entry_[node] < 0) entry_[node] = static_cast<std::int16_t>(e);
  }
}

}  // namespace tome
