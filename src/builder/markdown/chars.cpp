// Characters of a Markdown file on their way to code page 437: what the
// builder stores stays for it to map and count (Latin letters among it);
// symbols with an obvious plain form and the glyphs of the format's code
// bytes take a stand-in, other emoji go with a warning, other scripts are
// written in Latin letters with a warning, and the rest shows as '?'.
#include <algorithm>
#include <cstdio>
#include <span>

#include "builder/cp437.h"
#include "builder/latin.h"
#include "builder/markdown/layout.h"

namespace tome::md {

namespace {

struct Range {
  char32_t first, last;
};
// Emoji and what makes them up: pictographs, dingbats, variation selectors,
// the keycap, tag characters. The parts that show nothing alone go unsaid.
constexpr Range kEmoji[] = {{0x2139, 0x2139}, {0x231A, 0x231B},   {0x2328, 0x2328},
                            {0x23CF, 0x23CF}, {0x23E9, 0x23FA},   {0x2600, 0x27BF},
                            {0x2934, 0x2935}, {0x2B00, 0x2BFF},   {0xFE00, 0xFE0F},
                            {0x20E3, 0x20E3}, {0x1F000, 0x1FAFF}, {0xE0000, 0xE007F}};

constexpr Range kEmojiParts[] = {
    {0xFE00, 0xFE0F}, {0x20E3, 0x20E3}, {0xE0000, 0xE007F}, {0x1F3FB, 0x1F3FF}};

bool In(char32_t c, std::span<const Range> ranges) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [c](const Range& r) { return c >= r.first && c <= r.last; });
}

bool Stored(char32_t c) {
  if (c < 0x20 || c == 0x7F) return false;
  return Cp437FromUnicode(c).has_value() || NearestForm(c).has_value();
}

// What needs no Latin letters: what SourceChars gives a form of its own,
// and ASCII, whose controls no script writes otherwise.
bool Kept(char32_t c) {
  return c < 0x80 || !SymbolStandIn(c).empty() || Stored(c) || In(c, kEmoji);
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

std::u32string SourceChars(char32_t c, int line, Report& r) {
  const bool told = r.muted == 0;
  if (const std::u32string_view s = SymbolStandIn(c); !s.empty())
    return r.mapped += told, std::u32string(s);
  if (Stored(c)) return std::u32string(1, c);
  if (In(c, kEmoji)) {
    if (told && !In(c, kEmojiParts)) r.dropped[line] += c;
    return r.mapped += told, U"";
  }
  if (told) r.unknown[line] += c;
  return U"?";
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

int StoredSize(const Char& c, Style run) {
  return Columns(c.c) + (c.style != run && c.style != Style::Plain ? 2 : 0);
}

int StoredSize(const Word& w) {
  int n = 0;
  Style run = Style::Plain;
  for (const Char& c : w.chars) {
    n += StoredSize(c, run);
    run = c.style;
  }
  return n;
}

std::u32string Utf32(std::string_view utf8) {
  std::u32string s;
  for (std::size_t i = 0; i < utf8.size();) s += NextUtf8(utf8, i).value_or(0xFFFD);
  return s;
}

std::u32string ReadableChars(std::string_view utf8, int line, Report& r) {
  std::u32string s = Utf32(utf8);
  if (std::all_of(s.begin(), s.end(), [](char32_t c) { return c < 0x80; })) return s;
  s = Composed(s);
  if (r.strict) return s;
  std::u32string out;
  std::size_t at = 0;
  for (const LatinRun& run : LatinRuns(s, Kept)) {
    out.append(s, at, run.from - at).append(run.latin);
    if (r.muted == 0) {
      r.latin[line].append(s, run.from, run.to - run.from);
      r.mapped += run.to - run.from;
    }
    at = run.to;
  }
  return at == 0 ? s : out.append(s, at);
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
  for (const auto& [line, chars] : latin)
    Warn(line, "no code page 437 form, written in Latin letters:" + CodePoints(chars));
  latin.clear();
  for (const auto& [line, chars] : dropped)
    Warn(line, "no code page 437 form nor stand-in, left out:" + CodePoints(chars));
  dropped.clear();
  auto byLine = [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; };
  std::stable_sort(warnings.begin(), warnings.end(), byLine);
  std::stable_sort(errors.begin(), errors.end(), byLine);
}

}  // namespace tome::md
