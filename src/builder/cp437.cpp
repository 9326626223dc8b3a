// Code page 437 as sources and dumps use it (the shared table, less the
// bytes the document format gives a meaning), and a small UTF-8 reader and writer.
#include "builder/cp437.h"

#include "platform/cp437.h"

namespace tome {

namespace {

// Bytes that are codes of the document format (emphasis, tab, form feed,
// line end), which no glyph may produce and --dump writes as themselves.
constexpr bool IsFormatByte(std::uint8_t b) {
  return b == 0x00 || (b >= 0x03 && b <= 0x06) || b == 0x09 || b == 0x0C || b == 0x0D ||
         b == 0x10 || b == 0x11;
}

// Look-alikes that authors type for a few of the glyphs.
struct Alias {
  char32_t from;
  std::uint8_t to;
};
constexpr Alias kAliases[] = {
    {0x03B2, 0xE1}, {0x2126, 0xEA}, {0x2208, 0xEE}, {0x2211, 0xE4}, {0x03BC, 0xE6}};

}  // namespace

std::optional<std::uint8_t> Cp437FromUnicode(char32_t c) {
  if (c < 0x80) return static_cast<std::uint8_t>(c);
  if (auto b = UnicodeToCp437(c); b && !IsFormatByte(*b)) return b;
  for (const Alias& a : kAliases)
    if (a.from == c) return a.to;
  return std::nullopt;
}

char32_t UnicodeFromCp437(std::uint8_t b) {
  if ((b >= 0x20 && b < 0x7F) || IsFormatByte(b)) return b;
  return Cp437ToUnicode(b);
}

}  // namespace tome
