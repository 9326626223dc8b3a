// The three document blocks made from a coded manual: the text with shared
// tails, the header record and the phrase table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "builder/encode.h"
#include "builder/manual.h"

namespace tome {

struct DocBlocks {
  std::unique_ptr<DocHeader> header = std::make_unique<DocHeader>();
  PhraseTable phrases{};
  std::string text;
};

// The text block: each distinct coded line once, a line that ends another
// stored as a pointer into it. start[i] is where lines[i] begins.
struct TextLayout {
  std::string text;
  std::vector<std::size_t> start;
  std::size_t firstOver = SIZE_MAX;  // first line that does not fit in 65 535 bytes
};
TextLayout ShareTails(const std::vector<std::string>& lines);

// Header and phrase table from the manual, its coding and the layout. Counts
// beyond the record's capacity are cut to it (the caller has refused them).
DocBlocks MakeBlocks(const Manual& m, const CodedManual& coded, const TextLayout& layout);

}  // namespace tome
