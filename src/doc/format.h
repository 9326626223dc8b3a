// The document format: the header record, the phrase table and every fact
// of the coded text (line kinds, codes, escapes, tabs, the hidden prefixes).
// The reader, the builder and the dump all take them from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/cell.h"

namespace tome {

// A little-endian 16-bit word, as stored in the header.
struct LeWord {
  Byte lo = 0, hi = 0;
  constexpr Word get() const { return static_cast<Word>(lo | (hi << 8)); }
  constexpr void set(Word w) {
    lo = static_cast<Byte>(w & 0xFF);
    hi = static_cast<Byte>(w >> 8);
  }
};

// A little-endian 32-bit word: the slot's head and the large form's tables.
struct LeLong {
  Byte b[4] = {};
  constexpr std::uint32_t get() const {
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  }
  constexpr void set(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[i] = static_cast<Byte>(v >> (8 * i));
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

// A line number or a count of lines, in either form of the document.
using LineNo = std::uint32_t;

// The small form: the header's own line index and a text of one 16-bit
// segment. A reader built from a manual that fits keeps this form.
constexpr std::size_t kMaxLines = 16800;  // menu-screen lines included
constexpr std::size_t kMaxTitledSections = 56;
constexpr std::size_t kMaxSections = 140;
constexpr std::size_t kMaxInfoLines = 10;
constexpr std::size_t kMaxHeadingLines = 3;
constexpr std::size_t kMaxTextBytes = 65535;
// The large form, for a manual past either limit: as many lines as the
// position indicator's five digits show, and the builder's input cap of text.
constexpr std::size_t kMaxLargeLines = 99999;  // menu-screen lines included
constexpr std::size_t kMaxLargeTextBytes = std::size_t{64} << 20;
constexpr std::size_t kMaxMenuScreenLines = 255;  // MenuScreenLines is one byte
constexpr std::size_t kMaxBlockLines = 65535;     // MaxBlockLines is one word
constexpr std::size_t kPhraseCount = 128;

// The settings a builder writes, so a header past them was damaged: a
// margin up to kMaxMargin, one of the reader's colour schemes, a menu
// style from 1 (the menu takes a style it has no colours for as style 1).
constexpr std::size_t kMaxMargin = 40;
constexpr std::size_t kMaxSchemeNumber = 18;
constexpr std::size_t kFirstMenuStyle = 1, kMaxMenuStyle = 255;

// The capacities of the header's strings and of a phrase.
constexpr std::size_t kTitleChars = 30;
constexpr std::size_t kHeadingChars = 40;
constexpr std::size_t kSectionTitleChars = 40;
constexpr std::size_t kInfoChars = 58;
constexpr std::size_t kPhraseChars = 6;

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
  PString<kTitleChars> DocTitle;
  Byte MenuHeadingCount;
  PString<kHeadingChars> MenuHeadingLines[kMaxHeadingLines];
  Byte MenuStyle;
  Byte SectionTitleCount;
  PString<kSectionTitleChars> SectionTitles[kMaxTitledSections];
  Byte reserved1[14];
  LeWord LineCount;
  LeWord LineStart[kMaxLines];
  Byte SectionCount;
  LeWord SectionStart[kMaxSections];
  Byte PhraseCoded;
  Byte InfoLineCount;
  PString<kInfoChars> InfoLines[kMaxInfoLines];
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
  PString<kPhraseChars> entries[kPhraseCount];
};
static_assert(sizeof(PhraseTable) == 896);

// The blanks before every ordinary line: LeftMargin, but no wider than the
// screen.
constexpr std::size_t MarginWidth(const DocHeader& h) {
  return h.LeftMargin < kScreenCols ? h.LeftMargin : kScreenCols;
}

// What the reader may send to the printer or a file: the values of
// OutputPermission. Block sends only a marked block, of at most
// MaxBlockLines lines.
enum class OutputPermission : Byte { None = 0, Print = 1, File = 2, Block = 3 };

// The header's OutputPermission; a byte past Block stays what it is.
constexpr OutputPermission PermissionOf(const DocHeader& h) {
  return static_cast<OutputPermission>(h.OutputPermission);
}
constexpr bool MayPrint(OutputPermission p) {
  return p >= OutputPermission::Print && p <= OutputPermission::Block;
}
constexpr bool MaySave(OutputPermission p) {
  return p == OutputPermission::File || p == OutputPermission::Block;
}

// 1-based accessors of the indexed fields. Indexes outside the table read 0
// or an empty string rather than memory beyond the record. The line and
// section starts of a document in either form: LineStart and SectionStart
// (doc/document.h).
Word LineStartAt(const DocHeader& h, std::size_t i);
Word SectionStartAt(const DocHeader& h, std::size_t i);
std::string_view SectionTitleAt(const DocHeader& h, std::size_t i);
std::string_view HeadingLineAt(const DocHeader& h, std::size_t i);
std::string_view InfoLineAt(const DocHeader& h, std::size_t i);

// Line markers and codes.
constexpr Byte kRunWithAttrs = 0x1B;
constexpr Byte kRunWithoutAttrs = 0x00;
constexpr std::size_t kMaxRunCount = 255;  // a run's count is one byte
constexpr Byte kLiteralMark = 0x01;
constexpr Byte kLineEnd = 0x0D;
constexpr Byte kTab = 0x09;
constexpr Byte kFormFeed = 0x0C;
constexpr Byte kUnderlineOn = 0x03, kUnderlineOff = 0x04;
constexpr Byte kBoldOff = 0x05, kBoldOn = 0x06;
constexpr Byte kItalicOn = 0x10, kItalicOff = 0x11;
constexpr Byte kFirstPhrase = 0x7F, kLastPhrase = 0xFE;

constexpr bool IsEmphasisCode(Byte b) {
  return b == kUnderlineOn || b == kUnderlineOff || b == kBoldOff || b == kBoldOn ||
         b == kItalicOn || b == kItalicOff;
}
// The bytes a line gives a meaning of its own: the escape's 00h, the
// emphasis codes, tab, form feed and line end.
constexpr bool IsLineCode(Byte b) {
  return b == 0x00 || IsEmphasisCode(b) || b == kTab || b == kFormFeed || b == kLineEnd;
}
constexpr bool IsPhraseCode(Byte b) {
  return b >= kFirstPhrase && b <= kLastPhrase;
}

// What the reader's title bar leaves a section title: it stands centred
// from three columns after the document title up to this column (the
// second when a help file was found, whose key takes room); the key hints
// follow it. The builder warns of titles that would run into them.
constexpr int kTitleRoomEnd = 65;
constexpr int kTitleRoomEndWithHelp = 60;

constexpr std::size_t kMaxLineChars = 255;  // what GetLine gives at most
constexpr int kTabWidth = 8;                // a tab is this many blanks, wherever it stands

// The escape 00h 00h d stands for a byte a run cannot hold plainly; the
// digits "1".."5" give these values and every other digit means 00h.
constexpr Byte kEscapeDigitFirst = 0x31;
constexpr Byte kEscapeValues[] = {0x09, 0x0A, 0x0D, 0x1A, 0x1B};
constexpr Byte EscapeValue(Byte digit) {
  const unsigned k = digit - unsigned{kEscapeDigitFirst};
  return k < std::size(kEscapeValues) ? kEscapeValues[k] : Byte{0x00};
}
// The digit an escape of v is written with, or 0 when v needs no escape
// (00h itself is written with "0").
constexpr Byte EscapeDigit(Byte v) {
  if (v == 0x00) return '0';
  for (std::size_t k = 0; k < std::size(kEscapeValues); ++k) {
    if (kEscapeValues[k] == v) return static_cast<Byte>(kEscapeDigitFirst + k);
  }
  return 0;
}

// The leading bytes of an ordinary line that are tested as plain bytes and
// never shown: "-C-" (a screen-only line), or a program tag "[X" up to and
// including its first "]" (the whole line when it has none).
constexpr std::string_view kScreenOnlyTag = "-C-";
constexpr std::string_view kProgramTag = "[X";
constexpr bool IsScreenOnlyLine(std::string_view t) {
  return t.substr(0, kScreenOnlyTag.size()) == kScreenOnlyTag;
}
constexpr bool IsProgramLine(std::string_view t) {
  return t.substr(0, kProgramTag.size()) == kProgramTag;
}
constexpr std::size_t HiddenPrefixLength(std::string_view t) {
  if (IsScreenOnlyLine(t)) return kScreenOnlyTag.size();
  if (!IsProgramLine(t)) return 0;
  const std::size_t close = t.find(']', kProgramTag.size());
  return close == std::string_view::npos ? t.size() : close + 1;
}

}  // namespace tome
