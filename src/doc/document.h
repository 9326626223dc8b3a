// The document a program carries, as its three blocks in memory, and the
// decoding of one coded line.
#pragma once

#include <cstddef>
#include <string>

#include "doc/format.h"

namespace tome {

// The document as the reader sees it: the three blocks, read-only.
struct Document {
  const DocHeader* header = nullptr;
  const Byte* text = nullptr;
  std::size_t textSize = 0;
  const PhraseTable* phrases = nullptr;
};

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
void GetLine(const Document& d, DecodeState& s, Word line, std::string& text, bool keepControls);

}  // namespace tome
