// Finding the phrases of a table that start at a position of a line: a trie
// over the (at most 128) entries.
#pragma once

#include <array>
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
    if (entry_.empty()) return;
    std::size_t node = 0;
    for (std::size_t j = i; j < text.size(); ++j) {
      node = next_[node * stride_ + class_[static_cast<std::uint8_t>(text[j])]];
      if (node == 0) return;
      int id = entry_[node];
      if (id >= 0 && id != skip) fn(static_cast<int>(j - i + 1), id);
    }
  }

  // The entry that is exactly `text`, or -1.
  int Find(std::string_view text) const {
    int found = -1;
    ForEachMatch(text, 0, -1, [&](int len, int id) {
      if (static_cast<std::size_t>(len) == text.size()) found = id;
    });
    return found;
  }

  bool empty() const { return entry_.size() <= 1; }
  std::size_t longest() const { return longest_; }

 private:
  // The trie's edges are kept per byte class rather than per byte: only the
  // bytes the entries hold get a class (class 0 leads nowhere), so a table
  // is small enough to rebuild at every change of the search.
  std::array<std::uint16_t, 256> class_{};
  std::size_t stride_ = 1;
  std::size_t longest_ = 0;
  std::vector<std::uint16_t> next_;  // stride_ edges a node
  std::vector<std::int16_t> entry_;  // a node's entry, or -1
};

}  // namespace tome
