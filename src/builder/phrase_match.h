// Finding the phrases of a table that start at a position of a line: a trie
// over the (at most 128) entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tome {

class PhraseMatcher {
 public:
  PhraseMatcher() = default;
  explicit PhraseMatcher(const std::vector<std::string>& entries);

  // Calls fn(length, entry) for every entry that text[i..] begins with,
  // shortest first. The entry `skip` is left out (-1 leaves none out).
  template <typename Fn>
  void ForEachMatch(std::string_view text, std::size_t i, int skip, Fn&& fn) const {
    int node = 0;
    for (std::size_t j = i; j < text.size() && !nodes_.empty(); ++j) {
      node = nodes_[node].next[static_cast<std::uint8_t>(text[j])];
      if (node == 0) return;
      int id = nodes_[node].entry;
      if (id >= 0 && id != skip) fn(static_cast<int>(j - i + 1), id);
    }
  }

  bool empty() const { return nodes_.size() <= 1; }

 private:
  struct Node {
    std::int16_t entry = -1;
    std::uint16_t next[256] = {};
  };
  std::vector<Node> nodes_;
};

}  // namespace tome
