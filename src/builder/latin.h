// Letters that code page 437 lacks, written in the Latin letters it has:
// the builder's front ends read text of any script, the reader shows only
// the PC character set. ICU does the writing; only the builder links it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tome {

// A Latin letter as plain ASCII: its base letter (č c, ő o) or what it
// stands for where it has none (ł l, ß ss, æ ae, þ th); nothing for other
// characters and for letters without a plain form. The view stays valid.
std::optional<std::string_view> PlainLatinLetter(char32_t c);

// Text in its composed form, so that a letter and its combining accent are
// the one character that code page 437 may hold (e and U+0301 as é).
std::u32string Composed(std::u32string_view s);

// Where text needs Latin letters: each run of characters that kept()
// refuses, widened to the letters of other scripts around it, so that a
// Greek word is written whole even where code page 437 has some of its
// letters, and written as a unit, since Han and kana read by their context.
// Only runs that ICU writes otherwise are given, in order.
struct LatinRun {
  std::size_t from = 0, to = 0;  // [from, to) of the text
  std::u32string latin;          // what ICU cannot write stays as it was
};
std::vector<LatinRun> LatinRuns(std::u32string_view s, bool (*kept)(char32_t));

}  // namespace tome
