// Code page 437, the PC character set the reader's text and screen use, and
// its Unicode glyphs: how each byte is shown on a terminal, how a typed
// character finds its way back to a byte, and what stands in for a glyph
// when the terminal's locale cannot show it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tome {

// The glyph the PC shows for the byte; 00h (a NUL cell) is a blank.
char32_t Cp437ToUnicode(std::uint8_t ch);

// Text for the system (program names, arguments): the upper half of code
// page 437 as the UTF-8 of its glyphs, bytes below 80h (controls included)
// as they are.
void AppendCp437AsUtf8(std::string& out, std::string_view cp437);
std::string Cp437AsUtf8(std::string_view cp437);
// Text for people (pipes, saved files): every byte as the UTF-8 of the glyph
// the screen shows for it, the bytes below 20h and 7Fh included, so that no
// control byte passes; 00h, a blank cell, is a blank.
void AppendCp437GlyphsAsUtf8(std::string& out, std::string_view cp437);
// UTF-8 text for the screen: each character as its code page 437 byte, "?"
// for one code page 437 lacks or bytes that are not UTF-8.
std::string Utf8AsCp437(std::string_view utf8);

// The byte whose glyph is `u`; none for characters code page 437 lacks.
// Characters below 128 are themselves.
std::optional<std::uint8_t> UnicodeToCp437(char32_t u);

// What a terminal without UTF-8 shows instead: `acs` is the VT100 line
// drawing character (the letter curses' ACS_* macros index, 0 when there is
// none); `ascii` a close printable ASCII character for terminals without it.
struct Cp437Fallback {
  char acs = 0;
  char ascii = ' ';
};
Cp437Fallback FallbackFor(std::uint8_t ch);

}  // namespace tome
