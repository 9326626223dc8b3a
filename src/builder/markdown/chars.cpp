// Characters of a Markdown file on their way to code page 437: what the
// builder stores stays for it to map and count; emoji go, the glyphs of the
// format's code bytes take a plain stand-in, and the rest shows as '?'.
#include <algorithm>
#include <cstdio>

#include "builder/cp437.h"
#include "builder/markdown/layout.h"

namespace tome::md {

namespace {

// Glyphs whose code page 437 byte is a code of a text line (the default
// page-break byte among them), and look-alikes of them.
struct StandIn {
  char32_t from, to;
};
constexpr StandIn kStandIns[] = {{0x25B2, '^'}, {0x25B6, '>'}, {0x25BA, '>'},
                                 {0x25C0, '<'}, {0x25C4, '<'}, {0x25CB, 'o'}};

struct Range {
  char32_t first, last;
};
// Emoji and what makes them up: pictographs, dingbats, variation selectors,
// the keycap, tag characters.
constexpr Range kEmoji[] = {{0x2139, 0x2139}, {0x231A, 0x231B},   {0x2328, 0x2328},
                            {0x23CF, 0x23CF}, {0x23E9, 0x23FA},   {0x2600, 0x27BF},
                            {0x2934, 0x2935}, {0x2B00, 0x2BFF},   {0xFE00, 0xFE0F},
                            {0x20E3, 0x20E3}, {0x1F000, 0x1FAFF}, {0xE0000, 0xE007F}};

bool IsEmoji(char32_t c) {
  return std::any_of(std::begin(kEmoji), std::end(kEmoji),
                     [c](const Range& r) { return c >= r.first && c <= r.last; });
}

bool Stored(char32_t c) {
  if (c < 0x20 || c == 0x7F) return false;
  return Cp437FromUnicode(c).has_value() || NearestForm(c).has_value();
}

std::string CodePoints(std::u32string_view chars) {
  std::string s;
  for (std::size_t i = 0; i < chars.size() && i < 8; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, " U+%04X", static_cast<unsigned>(chars[i]));
    s += buf;
  }
  return chars.size() > 8 ? s + " ..." : s;
}

}  // namespace

char32_t SourceChar(char32_t c, int line, Report& r) {
  const bool told = r.muted == 0;
  for (const StandIn& s : kStandIns)
    if (s.from == c) return r.mapped += told, s.to;
  if (Stored(c)) return c;
  if (IsEmoji(c)) return r.mapped += told, 0;
  if (told) r.unknown[line] += c;
  return '?';
}

int Columns(char32_t c) {
  if (Cp437FromUnicode(c)) return 1;
  std::optional<std::string_view> form = NearestForm(c);
  return form ? static_cast<int>(form->size()) : 1;
}

int Columns(std::u32string_view s) {
  int n = 0;
  for (char32_t c : s) n += Columns(c);
  return n;
}

int Columns(const Word& w) {
  int n = 0;
  for (const Char& c : w.chars) n += Columns(c.c);
  return n;
}

int StoredSize(const Word& w) {
  int n = 0;
  Style run = Style::Plain;
  for (const Char& c : w.chars) {
    n += Columns(c.c) + (c.style != run && c.style != Style::Plain ? 2 : 0);
    run = c.style;
  }
  return n;
}

std::u32string Utf32(std::string_view utf8) {
  std::u32string s;
  for (std::size_t i = 0; i < utf8.size();) s += NextUtf8(utf8, i).value_or(0xFFFD);
  return s;
}

void Report::Warn(int line, std::string message) {
  warnings.push_back({line, 0, "warning: " + std::move(message)});
}

void Report::Finish() {
  for (const auto& [line, chars] : unknown) {
    if (strict)
      errors.push_back({line, 0, "no code page 437 form:" + CodePoints(chars)});
    else
      Warn(line, "no code page 437 form, shown as '?':" + CodePoints(chars));
  }
  unknown.clear();
  auto byLine = [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; };
  std::stable_sort(warnings.begin(), warnings.end(), byLine);
  std::stable_sort(errors.begin(), errors.end(), byLine);
}

}  // namespace tome::md
