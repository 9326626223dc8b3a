// The three document blocks a reader carries (the header record, the coded
// text and the phrase table) and the decoding of a coded line. The reader
// and the builder share these definitions byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tome {

using Byte = std::uint8_t;
using Word = std::uint16_t;

// A little-endian 16-bit word, as stored in the header.
struct LeWord {
  Byte lo = 0, hi = 0;
  constexpr Word get() const { return static_cast<Word>(lo | (hi << 8)); }
  constexpr void set(Word w) {
    lo = static_cast<Byte>(w & 0xFF);
    hi = static_cast<Byte>(w >> 8);
  }
};

// A length-prefixed string of capacity N: one length byte, then N bytes.
template <std::size_t N>
struct PString {
  Byte len = 0;
  Byte chars[N] = {};
  // The characters in use; a length above N is read as N.
  std::string_view view() const {
    return {reinterpret_cast<const char*>(chars), len <= N ? len : N};
  }
  void assign(std::string_view s) {
    len = static_cast<Byte>(s.size() < N ? s.size() : N);
    for (std::size_t i = 0; i < len; ++i) chars[i] = static_cast<Byte>(s[i]);
  }
};

constexpr std::size_t kMaxLines = 16800;
constexpr std::size_t kMaxTitledSections = 56;
constexpr std::size_t kMaxSections = 140;
constexpr std::size_t kMaxInfoLines = 10;
constexpr std::size_t kMaxHeadingLines = 3;
constexpr std::size_t kMaxTextBytes = 65535;
constexpr std::size_t kPhraseCount = 128;

// The header record. Every member is made of bytes, so the struct has the
// record's exact layout (checked below). Indexed fields are 1-based through
// the accessors; the arrays themselves are 0-based.
struct DocHeader {
  Byte reserved0;
  Byte LeftMargin;
  Byte SchemeNumber;
  Byte DocBarAttr;
  Byte DocNormalAttr;
  Byte DocBoldAttr;
  Byte DocItalicAttr;
  Byte DocUnderlineAttr;
  Byte DocMenuAttr;
  Byte DocMenuHighlightAttr;
  PString<30> DocTitle;
  Byte MenuHeadingCount;
  PString<40> MenuHeadingLines[kMaxHeadingLines];
  Byte MenuStyle;
  Byte SectionTitleCount;
  PString<40> SectionTitles[kMaxTitledSections];
  Byte reserved1[14];
  LeWord LineCount;
  LeWord LineStart[kMaxLines];
  Byte SectionCount;
  LeWord SectionStart[kMaxSections];
  Byte PhraseCoded;
  Byte InfoLineCount;
  PString<58> InfoLines[kMaxInfoLines];
  Byte OutputPermission;
  Byte PageBreakChar;
  Byte MenuScreen;
  Byte MenuScreenLines;
  LeWord MaxBlockLines;
  Byte reserved2[2];
};

static_assert(sizeof(DocHeader) == 36960);
static_assert(offsetof(DocHeader, DocTitle) == 10);
static_assert(offsetof(DocHeader, MenuHeadingCount) == 41);
static_assert(offsetof(DocHeader, MenuStyle) == 165);
static_assert(offsetof(DocHeader, SectionTitles) == 167);
static_assert(offsetof(DocHeader, LineCount) == 2477);
static_assert(offsetof(DocHeader, SectionCount) == 36079);
static_assert(offsetof(DocHeader, PhraseCoded) == 36360);
static_assert(offsetof(DocHeader, InfoLines) == 36362);
static_assert(offsetof(DocHeader, OutputPermission) == 36952);
static_assert(offsetof(DocHeader, MaxBlockLines) == 36956);

// 128 entries of string[6]; entry k expands byte 7Fh + k.
struct PhraseTable {
  PString<6> entries[kPhraseCount];
};
static_assert(sizeof(PhraseTable) == 896);

// 1-based accessors of the indexed fields. Indexes outside the table read 0
// or an empty string rather than memory beyond the record.
Word LineStartAt(const DocHeader& h, std::size_t i);
Word SectionStartAt(const DocHeader& h, std::size_t i);
std::string_view SectionTitleAt(const DocHeader& h, std::size_t i);
PString<40>& SectionTitleRef(DocHeader& h, std::size_t i);  // i in 1..56
std::string_view HeadingLineAt(const DocHeader& h, std::size_t i);
std::string_view InfoLineAt(const DocHeader& h, std::size_t i);

// The document as the reader sees it: the header in writable memory, the
// coded text and the phrase table read-only.
struct Document {
  DocHeader* header = nullptr;
  const Byte* text = nullptr;
  std::size_t textSize = 0;
  const PhraseTable* phrases = nullptr;
};

// Line markers and codes.
constexpr Byte kRunWithAttrs = 0x1B;
constexpr Byte kRunWithoutAttrs = 0x00;
constexpr Byte kLiteralMark = 0x01;
constexpr Byte kLineEnd = 0x0D;
constexpr Byte kTab = 0x09;
constexpr Byte kFormFeed = 0x0C;
constexpr Byte kUnderlineOn = 0x03, kUnderlineOff = 0x04;
constexpr Byte kBoldOff = 0x05, kBoldOn = 0x06;
constexpr Byte kItalicOn = 0x10, kItalicOff = 0x11;
constexpr Byte kFirstPhrase = 0x7F, kLastPhrase = 0xFE;

constexpr bool IsEmphasisCode(Byte b) {
  return b == 0x03 || b == 0x04 || b == 0x05 || b == 0x06 || b == 0x10 || b == 0x11;
}
constexpr bool IsPhraseCode(Byte b) {
  return b >= kFirstPhrase && b <= kLastPhrase;
}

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
