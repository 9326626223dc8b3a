// Finding a text in the lines of a document as GetLine gives them without
// controls and in upper case (a to z only), without building each line's
// text: most lines lack one of the text's characters in every form they
// could give it, and are passed over on one scan of their stored bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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
  std::uint32_t Given(const Byte* from, const Byte* to) const;
  std::size_t FindInCoded(std::size_t p, std::size_t end);
  std::size_t Leftmost(std::size_t n) const;  // wanted in the first n characters of text_

  const Document& doc_;
  LineNo lines_;
  std::string wanted_;
  // For each stored byte, the characters of wanted (the first 32 kinds,
  // one bit each) that it may add to the text; needed_ holds them all.
  std::array<std::uint32_t, 256> mayGive_{};
  std::uint32_t needed_ = 0;
  std::array<Byte, 256> skip_{};    // Horspool's shifts for wanted
  Expansions coded_{}, literal_{};  // phrase codes expanded or kept
  // The line's text, and room for a byte's last characters past the limit
  // and for the match's reads of sixteen at once.
  char text_[kMaxLineChars + 16] = {};
  std::string runText_;
};

}  // namespace tome
