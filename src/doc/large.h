// The large form's block: what a manual past the small form's limits keeps
// outside the header. tome-build appends it to the reader executable; the
// reader maps it from its own file, so its pages come in as they are read.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "doc/document.h"

namespace tome {

constexpr char kLargeMagic[16] = "TOME-LARGE-DOC\x1A";
constexpr std::uint32_t kLargeVersion = 1;

// The block's head; the line-start table (lineCount entries and then the
// header's menu-screen lines), the section-start table (the header's
// SectionCount entries) and the coded text follow it, in that order, with
// no gaps.
struct LargeHead {
  char magic[16];
  LeLong version;
  LeLong lineCount;  // the document's lines, as LineCount counts them
  LeLong textBytes;
  LeLong reserved[5];
};
static_assert(sizeof(LargeHead) == 48);

// The block's bytes for the given tables and text.
std::size_t LargeBlockSize(std::size_t indexedLines, std::size_t sections, std::size_t textBytes);

// Points d's index and text into a block of `block.size()` bytes, once its
// head and its sizes agree with each other and with the header; otherwise
// the fault, in words. The tables' entries and the text are not read.
std::string OpenLargeBlock(std::span<const Byte> block, const DocHeader& h, Document& d);

}  // namespace tome
