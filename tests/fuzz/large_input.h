// The large-form fuzz target's input, which its seed maker writes too: a
// few header fields, the phrase table when the text is phrase-coded, then
// the large block itself, head, line starts, section starts and text.
#pragma once

#include <cstdint>

namespace tome::fuzz {

struct LargeInputHead {
  std::uint8_t flags;
  std::uint8_t menuScreenLines;
  std::uint8_t sectionCount;
  std::uint8_t pageBreakChar;
  std::uint8_t leftMargin;
};

constexpr std::uint8_t kPhrased = 1;     // PhraseCoded; the phrase table follows
constexpr std::uint8_t kMenuScreen = 2;  // MenuScreen
// The head's textBytes made to fit what follows the tables, so that a
// mutation of the block's length still opens.
constexpr std::uint8_t kFitText = 4;

}  // namespace tome::fuzz
