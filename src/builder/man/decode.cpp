// Formatted man text to styled characters.
#include <algorithm>
#include <charconv>

#include "builder/man/man.h"
#include "platform/utf8.h"

namespace tome::man {

namespace {

struct Decoder {
  std::vector<Cell> cells;
  Style sgr = Style::Plain;
  bool backspaced = false;  // the last cell is to be struck over
};

// What an SGR code turns on, or off when it is one of the "off" codes.
struct SgrCode {
  int code;
  Style style;
  bool on;
};

// grotty's codes and the italic others send (the underline style here);
// colours and the rest mean nothing to a manual.
constexpr SgrCode kSgrCodes[] = {{1, Style::Bold, true},     {3, Style::Italic, true},
                                 {4, Style::Italic, true},   {22, Style::Bold, false},
                                 {23, Style::Italic, false}, {24, Style::Italic, false}};

void ApplySgrCode(Decoder& d, int code) {
  if (code == 0) d.sgr = Style::Plain;
  for (const SgrCode& c : kSgrCodes) {
    if (c.code != code) continue;
    if (c.on) d.sgr = c.style;
    if (!c.on && d.sgr == c.style) d.sgr = Style::Plain;
  }
}

void ApplySgr(Decoder& d, std::string_view params) {
  for (std::size_t at = 0; at <= params.size();) {
    const std::size_t end = std::min(params.find(';', at), params.size());
    int code = 0;
    std::from_chars(params.data() + at, params.data() + end, code);
    // An extended colour's own numbers (38;5;1) are no codes.
    if (code == 38 || code == 48) return;
    ApplySgrCode(d, code);
    at = end + 1;
  }
}

bool IsStringEscape(char c) {
  return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_';
}

// A control string (a hyperlink's target, say) up to BEL or ESC \: its end.
std::size_t StringEnd(std::string_view s, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i) {
    if (s[i] == '\a') return i + 1;
    if (s[i] == '\x1b') return std::min(i + 2, s.size());
  }
  return s.size();
}

// An escape sequence starting at i, wholly dropped but for what an SGR
// sets; returns its end.
std::size_t Escape(Decoder& d, std::string_view s, std::size_t i) {
  if (i + 1 >= s.size()) return s.size();
  if (IsStringEscape(s[i + 1])) return StringEnd(s, i + 2);
  std::size_t end = i + 2;
  if (s[i + 1] == '[') {
    while (end < s.size() && (s[end] < 0x40 || s[end] > 0x7e)) ++end;
    if (end < s.size() && s[end] == 'm') ApplySgr(d, s.substr(i + 2, end - i - 2));
    return std::min(end + 1, s.size());
  }
  // ESC, intermediate bytes, a final byte: "ESC ( B".
  for (end = i + 1; end < s.size() && s[end] >= 0x20 && s[end] <= 0x2f;) ++end;
  return std::min(end + 1, s.size());
}

// Overstruck, a cell keeps its character: the underscore is the underline,
// the same character twice is bold.
void Strike(Cell& under, char32_t c) {
  if (under.c == '_' && c != '_') return void(under = {c, Style::Italic});
  if (under.c == c) return void(under.style = Style::Bold);
  under.c = c;
}

// Control characters, C1 ones included, are never text.
bool IsShown(char32_t c) {
  return c == '\t' || (c >= 0x20 && c < 0x7f) || c > 0x9f;
}

void Put(Decoder& d, char32_t c) {
  if (d.backspaced && !d.cells.empty())
    Strike(d.cells.back(), c);
  else
    d.cells.push_back({c, d.sgr});
  d.backspaced = false;
}

}  // namespace

std::vector<Cell> DecodeLine(std::string_view line) {
  Decoder d;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '\x1b') {
      i = Escape(d, line, i);
    } else if (line[i] == '\b') {
      d.backspaced = true, ++i;
    } else if (std::optional<char32_t> c = NextUtf8(line, i); c && IsShown(*c)) {
      Put(d, *c);
    }
  }
  return d.cells;
}

}  // namespace tome::man
