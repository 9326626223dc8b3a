// Builds the trie; a repeated entry keeps its first index.
#include "builder/phrase_match.h"

namespace tome {

PhraseMatcher::PhraseMatcher(const std::vector<std::string>& entries) : nodes_(1) {
  for (std::size_t e = 0; e < entries.size(); ++e) {
    int node = 0;
    for (char ch : entries[e]) {
      auto b = static_cast<std::uint8_t>(ch);
      if (nodes_[node].next[b] == 0) {
        nodes_[node].next[b] = static_cast<std::uint16_t>(nodes_.size());
        nodes_.emplace_back();
      }
      node = nodes_[node].next[b];
    }
    if (nodes_[node].entry < 0) nodes_[node].entry = static_cast<std::int16_t>(e);
  }
}

}  // namespace tome
