// The document's blocks in pages of their own, so that while a child runs
// the swap gives them back to the system itself, not merely pages of the
// program's file that stay in its cache. Done once, before the first swap.
#pragma once

#include <algorithm>
#include <cstring>
#include <span>

#include "doc/document.h"
#include "platform/pages.h"

namespace tome {

struct DocumentLayout {
  std::size_t phrasesAt, textAt, size;
};

// The text of the large form stays in its mapping of the program's file,
// whose pages are clean: the swap drops them rather than copy them.
inline std::size_t OwnTextSize(const Document& d) {
  return IsLarge(d) ? 0 : d.textSize;
}

inline DocumentLayout LayoutFor(const Document& d) {
  constexpr std::size_t align = alignof(PhraseTable);
  const std::size_t phrasesAt = (sizeof(DocHeader) + align - 1) / align * align;
  const std::size_t textAt = phrasesAt + sizeof(PhraseTable);
  return {phrasesAt, textAt, textAt + OwnTextSize(d)};
}

// Copies onto fresh pages of zeros only the blocks that differ, so that a
// page left all zeros (unused entries of the line index) never becomes
// resident.
inline void CopyWritten(Byte* to, const void* from, std::size_t n) {
  constexpr std::size_t kBlock = 4096;
  const auto* bytes = static_cast<const Byte*>(from);
  for (std::size_t at = 0; at < n; at += kBlock) {
    const std::size_t length = std::min(kBlock, n - at);
    if (std::memcmp(to + at, bytes + at, length) != 0) std::memcpy(to + at, bytes + at, length);
  }
}

// The memory from the header to the end of the text, as the program's slot
// holds them; the text alone when they lie apart otherwise.
inline std::span<const Byte> Blocks(const Document& d) {
  const Byte* header = reinterpret_cast<const Byte*>(d.header);
  const Byte* phrases = reinterpret_cast<const Byte*>(d.phrases);
  constexpr std::ptrdiff_t kGap = 64;  // padding between blocks, at most
  const bool inOrder =
      phrases >= header + sizeof(DocHeader) && phrases - (header + sizeof(DocHeader)) < kGap &&
      d.text >= phrases + sizeof(PhraseTable) && d.text - (phrases + sizeof(PhraseTable)) < kGap;
  if (IsLarge(d)) return {header, static_cast<std::size_t>(phrases + sizeof(PhraseTable) - header)};
  if (!inOrder) return {d.text, d.textSize};
  return {header, static_cast<std::size_t>(d.text + d.textSize - header)};
}

// The blocks copied into `pages` and `d` pointed at the copy; the pages of
// the program's file they came from are given back. Nothing when no pages
// could be had.
inline void MoveDocumentToOwnPages(Document& d, PageMapping& pages) {
  if (d.header == nullptr || d.phrases == nullptr) return;
  const DocumentLayout at = LayoutFor(d);
  PageMapping copy(at.size);
  Byte* base = copy.pages().data();
  if (base == nullptr) return;
  CopyWritten(base, d.header, sizeof(DocHeader));
  CopyWritten(base + at.phrasesAt, d.phrases, sizeof(PhraseTable));
  if (OwnTextSize(d) > 0) CopyWritten(base + at.textAt, d.text, d.textSize);
  DropLoadedPages(Blocks(d));
  d.header = reinterpret_cast<const DocHeader*>(base);
  d.phrases = reinterpret_cast<const PhraseTable*>(base + at.phrasesAt);
  if (!IsLarge(d)) d.text = base + at.textAt;
  pages = std::move(copy);
}

}  // namespace tome
