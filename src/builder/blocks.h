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
  // The large form's index, in place of the header's LineCount, LineStart
  // and SectionStart, which it leaves 0; empty in the small form.
  bool large = false;
  LineNo lineCount = 0;
  std::vector<LeLong> lineStarts, sectionStarts;
};

// Whether a text of this many bytes and line index of this many lines
// (menu-screen lines included) keeps the small form.
constexpr bool FitsSmallForm(std::size_t textBytes, std::size_t indexedLines) {
  return textBytes <= kMaxTextBytes && indexedLines <= kMaxLines;
}

// The blocks as a reader of them sees them; they must outlive it.
Document DocumentOf(const DocBlocks& b);

// The text block: each distinct coded line once, a line that ends another
// stored as a pointer into it. start[i] is where lines[i] begins.
struct TextLayout {
  std::string text;
  std::vector<std::size_t> start;
  std::size_t firstOver = SIZE_MAX;  // first line past the large form's text limit
};
TextLayout ShareTails(const std::vector<std::string>& lines);

// Header, phrase table and, for a manual past the small form's limits, the
// large form's index from the manual, its coding and the layout. Counts
// beyond the form's capacity are cut to it (the caller has refused them).
DocBlocks MakeBlocks(const Manual& m, const CodedManual& coded, const TextLayout& layout);

}  // namespace tome
