// The 1-based accessors of the header's indexed fields and the bounded byte
// read that keeps every decoder inside the text block.
#include "doc/document.h"

namespace tome {

namespace {

// Index i of a 1-based table of n entries, or n when i is outside it.
constexpr std::size_t Slot(std::size_t i, std::size_t n) {
  return (i >= 1 && i <= n) ? i - 1 : n;
}

}  // namespace

Word LineStartAt(const DocHeader& h, std::size_t i) {
  std::size_t k = Slot(i, kMaxLines);
  return k < kMaxLines ? h.LineStart[k].get() : 0;
}

Word SectionStartAt(const DocHeader& h, std::size_t i) {
  std::size_t k = Slot(i, kMaxSections);
  return k < kMaxSections ? h.SectionStart[k].get() : 0;
}

std::string_view SectionTitleAt(const DocHeader& h, std::size_t i) {
  std::size_t k = Slot(i, kMaxTitledSections);
  return k < kMaxTitledSections ? h.SectionTitles[k].view() : std::string_view();
}

std::string_view HeadingLineAt(const DocHeader& h, std::size_t i) {
  std::size_t k = Slot(i, kMaxHeadingLines);
  return k < kMaxHeadingLines ? h.MenuHeadingLines[k].view() : std::string_view();
}

std::string_view InfoLineAt(const DocHeader& h, std::size_t i) {
  std::size_t k = Slot(i, kMaxInfoLines);
  return k < kMaxInfoLines ? h.InfoLines[k].view() : std::string_view();
}

LineNo LineCount(const Document& d) {
  return IsLarge(d) ? d.large.lineCount : d.header->LineCount.get();
}

std::size_t IndexedLines(const Document& d) {
  return IsLarge(d) ? d.large.indexedLines : IndexedLines(*d.header, d.header->LineCount.get());
}

std::size_t LineStart(const Document& d, std::size_t i) {
  if (!IsLarge(d)) return LineStartAt(*d.header, i);
  const std::size_t k = Slot(i, d.large.indexedLines);
  return k < d.large.indexedLines ? d.large.lineStart[k].get() : 0;
}

LineNo SectionStart(const Document& d, std::size_t i) {
  if (!IsLarge(d)) return SectionStartAt(*d.header, i);
  const std::size_t n = d.header->SectionCount;
  const std::size_t k = Slot(i, n);
  return k < n ? d.large.sectionStart[k].get() : 0;
}

Byte ByteAt(const Document& d, std::size_t p) {
  return (d.text != nullptr && p < d.textSize) ? d.text[p] : kLineEnd;
}

}  // namespace tome
