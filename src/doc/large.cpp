// Reading the large form's block: its head, then where each table lies.
#include "doc/large.h"

#include <cstring>

namespace tome {

namespace {

std::string Num(std::size_t n) {
  return std::to_string(n);
}

// The head's counts against the limits of the form.
std::string Counts(const LargeHead& head, const DocHeader& h) {
  // Takes the count from the head, since the document has no large index yet. A count of 0 passes
  // here; CheckDocument refuses it.
  const std::size_t indexed = IndexedLines(h, head.lineCount.get());
  if (indexed > kMaxLargeLines)
    return "the document has " + Num(indexed) + " lines; at most " + Num(kMaxLargeLines);
  // With both counts bounded, the sum in LargeBlockSize stays far from overflow.
  if (head.textBytes.get() > kMaxLargeTextBytes)
    return "the text is " + Num(head.textBytes.get()) + " bytes long; at most " +
           Num(kMaxLargeTextBytes);
  return "";
}

}  // namespace

// For 10 indexed lines, 2 sections and 100 bytes of text: 48 + 12 * 4 + 100 = 196.
std::size_t LargeBlockSize(std::size_t indexedLines, std::size_t sections, std::size_t textBytes) {
  return sizeof(LargeHead) + (indexedLines + sections) * sizeof(LeLong) + textBytes;
}

// On a fault d is left as it was. On success it points into the block, which must outlive it.
std::string OpenLargeBlock(std::span<const Byte> block, const DocHeader& h, Document& d) {
  LargeHead head;
  if (block.size() < sizeof head) return "the large document is cut short";
  std::memcpy(&head, block.data(), sizeof head);
  if (std::memcmp(head.magic, kLargeMagic, sizeof kLargeMagic) != 0)
    return "the large document is missing";
  if (head.version.get() != kLargeVersion) return "the large document is of an unknown version";
  if (std::string fault = Counts(head, h); !fault.empty()) return fault;
  const std::size_t indexed = IndexedLines(h, head.lineCount.get()), sections = h.SectionCount;
  const std::size_t size = LargeBlockSize(indexed, sections, head.textBytes.get());
  // The size must match exactly, so surplus bytes at the end are refused as well as missing ones.
  if (block.size() != size)
    return "the large document is " + Num(block.size()) + " bytes where its head gives " +
           Num(size);
  // LeLong is made of bytes, so the table needs no alignment.
  const auto* table = reinterpret_cast<const LeLong*>(block.data() + sizeof head);
  // A non-null lineStart is what makes IsLarge true for d from here on; mapped stays empty.
  d.large = {table, table + indexed, head.lineCount.get(), indexed, {}};
  d.text = reinterpret_cast<const Byte*>(table + indexed + sections);
  d.textSize = head.textBytes.get();
  return "";
}

}  // namespace tome
