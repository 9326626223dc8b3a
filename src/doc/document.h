// The document a program carries, as its three blocks in memory, and the
// decoding of one coded line.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "doc/format.h"

namespace tome {

// The large form's line and section starts, 32 bits each, kept beside the
// header, whose own LineCount, LineStart and SectionStart it leaves unused.
struct LargeIndex {
  const LeLong* lineStart = nullptr;     // indexedLines entries; null: the small form
  const LeLong* sectionStart = nullptr;  // the header's SectionCount entries
  LineNo lineCount = 0;
  std::size_t indexedLines = 0;  // lineCount and the menu-screen lines
  // All of the form's bytes when they are a mapping of the program's file,
  // whose clean pages may be dropped and read again; empty otherwise.
  std::span<const Byte> mapped;
};

// The document as the reader sees it: the three blocks, read-only, and in
// the large form the index that takes the header's place.
struct Document {
  const DocHeader* header = nullptr;
  const Byte* text = nullptr;
  std::size_t textSize = 0;
  const PhraseTable* phrases = nullptr;
  LargeIndex large{};
};

constexpr bool IsLarge(const Document& d) {
  return d.large.lineStart != nullptr;
}
// The document's lines (LineCount), and with them the menu-screen lines
// that the line index also holds.
LineNo LineCount(const Document& d);
std::size_t IndexedLines(const Document& d);
// The same for a header whose document has `lineCount` lines, in either form.
constexpr std::size_t IndexedLines(const DocHeader& h, std::size_t lineCount) {
  return lineCount + (h.MenuScreen != 0 ? h.MenuScreenLines : 0);
}
// Where line i (1-based, menu-screen lines after the document's) starts in
// the text; the first section line of section i. 0 outside the tables.
std::size_t LineStart(const Document& d, std::size_t i);
LineNo SectionStart(const Document& d, std::size_t i);

// The byte at a DocText position; past the end of the block it reads as a
// line end, so that no decoding can run off the block.
Byte ByteAt(const Document& d, std::size_t p);

// What the last classification and run read found; read by callers right
// after the call.
struct DecodeState {
  bool RunLine = false;
  bool RunWithAttrs = false;     // first byte 1Bh
  bool RunWithoutAttrs = false;  // first byte 00h
  bool LiteralLine = false;
  Byte RunAttr = 0, RunChar = ' ', RunCount = 0, RunBytes = 0;
};

void ClassifyLine(const Document& d, DecodeState& s, std::size_t p);
bool IsEscape(const Document& d, std::size_t p);
Byte ReadEscapedByte(const Document& d, DecodeState& s, std::size_t& p);
// Reads one run at p and moves p past it; runs without attributes take
// normalAttr.
void ReadRun(const Document& d, DecodeState& s, std::size_t& p, Byte normalAttr);
constexpr Byte PrintableChar(Byte c) {
  return c < 0x20 ? ' ' : c;
}
// One document line as text of at most 255 characters.
void GetLine(const Document& d, DecodeState& s, LineNo line, std::string& text, bool keepControls);

}  // namespace tome
