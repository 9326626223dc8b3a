// Finding a text in the lines of a document as GetLine gives them without
// controls and in upper case (a to z only), without building each line's
// text: most lines cannot hold the text's first character in any form and
// are passed over on a scan of their stored bytes.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "doc/document.h"

namespace tome {

class LineFinder {
 public:
  // `wanted` is already in upper case; the finder keeps its own copy.
  LineFinder(const Document& d, std::string_view wanted);
  // Where `wanted` first begins in the line's upper-cased text, 0-based;
  // npos when it is not there, when `wanted` is empty and for a line that
  // does not exist.
  std::size_t Find(LineNo line);

 private:
  // A stored byte as the characters it adds to the upper-cased text.
  struct Expansion {
    Byte len = 0;
    char chars[kTabWidth] = {};
  };
  using Expansions = std::array<Expansion, 256>;

  std::size_t FindInRunLine(LineNo line);
  std::size_t FindInCoded(std::size_t p, std::size_t end);

  const Document& doc_;
  std::string wanted_;
  std::array<bool, 256> mayStart_{};  // a stored byte that may give wanted's first character
  Expansions coded_{}, literal_{};    // phrase codes expanded or kept
  char text_[kMaxLineChars + kTabWidth] = {};
  std::string runText_;
};

}  // namespace tome
