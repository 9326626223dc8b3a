// Code page 437 as sources and dumps use it (the shared table, less the
// bytes the document format gives a meaning), and a small UTF-8 reader and writer.
#include "builder/cp437.h"

#include <cstdio>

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

std::optional<char32_t> NextUtf8(std::string_view s, std::size_t& i) {
  auto lead = static_cast<unsigned char>(s[i++]);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead > 0xF4 || i + extra > s.size()) return std::nullopt;
  char32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    auto next = static_cast<unsigned char>(s[i + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  if (c < kMinimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  i += extra;
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF) c = 0xFFFD;  // what stands for bytes that were not UTF-8
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Utf8Of(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) AppendUtf8(out, c);
  return out;
}

namespace {

constexpr bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029 ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string Escape(const char* form, unsigned value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, form, value);
  return buf;
}

}  // namespace

std::string EscapeControls(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t at = i;
    std::optional<char32_t> c = NextUtf8(s, i);
    if (!c)
      out += Escape("\\x%02X", static_cast<unsigned char>(s[at]));
    else if (IsControl(*c))
      out += Escape(*c < 0x80 ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(*c));
    else
      out.append(s.substr(at, i - at));
  }
  return out;
}

}  // namespace tome
