// Code page 437 and UTF-8: the builder reads UTF-8 sources and writes the
// bytes the reader puts on the screen; --dump goes the other way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace tome {

// The code page 437 byte for a Unicode character, or nothing when it has no
// equivalent. Characters below 80h map to themselves; the glyph forms of the
// control bytes map only where the byte has no meaning of its own in a line.
std::optional<std::uint8_t> Cp437FromUnicode(char32_t c);

// The byte that is a code in text lines (emphasis, tab, form feed, line
// end) whose PC glyph is c, as ♥ is 03h: a painted line may show those
// glyphs, since it holds no codes. Nothing for every other character.
std::optional<std::uint8_t> CodeByteFromGlyph(char32_t c);

// For a character without a code page 437 equivalent, its nearest form in
// code page 437 (a dash for a typographic dash, straight quotes for curly
// ones, "..." for an ellipsis, a Latin letter's plain letters: č c, ł l,
// ß ss); nothing when it has no sensible one.
std::optional<std::string_view> NearestForm(char32_t c);

// The stand-in of a symbol with an obvious plain form (a tick as √, a cross
// as x, an arrow as ->) or of a glyph whose code page 437 byte is a code of
// a text line (♥ ► ♪); empty for any other character.
std::u32string_view SymbolStandIn(char32_t c);

// The Unicode character that --dump writes for a byte, for bytes that read
// back as themselves through Cp437FromUnicode.
char32_t UnicodeFromCp437(std::uint8_t b);

// Text that came from a source or a command line, fit for a terminal: each
// control character (C0, DEL, C1, and those that break or reorder lines)
// as \xHH or \uHHHH, each byte that is not UTF-8 as \xHH.
std::string EscapeControls(std::string_view s);

}  // namespace tome
