// Formatted man text to styled characters.
#include <algorithm>

#include "builder/man/man.h"
#include "platform/utf8.h"

namespace tome::man {

namespace {

struct Decoder {
  std::vector<Cell> cells;
  Style sgr = Style::Plain;
  bool backspaced = false;  // the last cell is to be struck over
};

// grotty's SGR codes: 1 bold, 4 underline, 0 / 22 / 24 off.
void ApplySgr(Decoder& d, std::string_view params) {
  if (params == "1") d.sgr = Style::Bold;
  if (params == "4") d.sgr = Style::Italic;
  if (params.empty() || params == "0" || params == "22" || params == "24") d.sgr = Style::Plain;
}

// An escape sequence starting at i, or an escape and the byte after it;
// returns its end.
std::size_t Escape(Decoder& d, std::string_view s, std::size_t i) {
  if (i + 1 >= s.size() || s[i + 1] != '[') return std::min(i + 2, s.size());
  std::size_t end = i + 2;
  while (end < s.size() && (s[end] < 0x40 || s[end] > 0x7e)) ++end;
  if (end < s.size() && s[end] == 'm') ApplySgr(d, s.substr(i + 2, end - i - 2));
  return std::min(end + 1, s.size());
}

// Overstruck, a cell keeps its character: the underscore is the underline,
// the same character twice is bold.
void Strike(Cell& under, char32_t c) {
  if (under.c == '_' && c != '_') return void(under = {c, Style::Italic});
  if (under.c == c) return void(under.style = Style::Bold);
  under.c = c;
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
    } else if (std::optional<char32_t> c = NextUtf8(line, i); c && (*c >= 0x20 || *c == '\t')) {
      Put(d, *c);
    }
  }
  return d.cells;
}

}  // namespace tome::man
