// Code page 437 as sources and dumps use it (the shared table, less the
// bytes the document format gives a meaning), and the nearest forms of the
// characters it lacks.
#include "builder/cp437.h"

#include <algorithm>
#include <cstdio>

#include "builder/latin.h"
#include "doc/format.h"
#include "platform/cp437.h"

namespace tome {

namespace {

// Look-alikes that authors type for a few of the glyphs.
struct Alias {
  char32_t from;
  std::uint8_t to;
};
constexpr Alias kAliases[] = {
    {0x03B2, 0xE1}, {0x2126, 0xEA}, {0x2208, 0xEE}, {0x2211, 0xE4}, {0x03BC, 0xE6}};

// The nearest form of characters that code page 437 lacks, for text that
// comes from word processors and man pages: typographic dashes, quotes,
// spaces and signs, the pieces of tall brackets, and the Latin-1 letters
// by their plain letter (ICU gives the other Latin letters theirs). One
// character each where it can be, so that columns stay where they were.
// Sorted by character; an empty form drops a character that is never seen.
struct Nearest {
  char32_t from;
  std::string_view to;
};
constexpr Nearest kNearest[] = {
    {0x00A6, "|"},   {0x00A8, "\""}, {0x00A9, "(C)"}, {0x00AD, ""},    {0x00AE, "(R)"},
    {0x00AF, "-"},   {0x00B3, "3"},  {0x00B4, "'"},   {0x00B8, ","},   {0x00B9, "1"},
    {0x00BE, "3/4"}, {0x00C0, "A"},  {0x00C1, "A"},   {0x00C2, "A"},   {0x00C3, "A"},
    {0x00C8, "E"},   {0x00CA, "E"},  {0x00CB, "E"},   {0x00CC, "I"},   {0x00CD, "I"},
    {0x00CE, "I"},   {0x00CF, "I"},  {0x00D0, "D"},   {0x00D2, "O"},   {0x00D3, "O"},
    {0x00D4, "O"},   {0x00D5, "O"},  {0x00D7, "x"},   {0x00D8, "O"},   {0x00D9, "U"},
    {0x00DA, "U"},   {0x00DB, "U"},  {0x00DD, "Y"},   {0x00DE, "Th"},  {0x00E3, "a"},
    {0x00F0, "d"},   {0x00F5, "o"},  {0x00F8, "o"},   {0x00FD, "y"},   {0x00FE, "th"},
    {0x0152, "OE"},  {0x0153, "oe"}, {0x02C6, "^"},   {0x02DC, "~"},   {0x2000, " "},
    {0x2001, " "},   {0x2002, " "},  {0x2003, " "},   {0x2004, " "},   {0x2005, " "},
    {0x2006, " "},   {0x2007, " "},  {0x2008, " "},   {0x2009, " "},   {0x200A, " "},
    {0x200B, ""},    {0x200C, ""},   {0x200D, ""},    {0x2010, "-"},   {0x2011, "-"},
    {0x2012, "-"},   {0x2013, "-"},  {0x2014, "-"},   {0x2015, "-"},   {0x2018, "'"},
    {0x2019, "'"},   {0x201A, ","},  {0x201B, "'"},   {0x201C, "\""},  {0x201D, "\""},
    {0x201E, "\""},  {0x201F, "\""}, {0x2026, "..."}, {0x202F, " "},   {0x2032, "'"},
    {0x2033, "\""},  {0x2035, "`"},  {0x2039, "<"},   {0x203A, ">"},   {0x2043, "-"},
    {0x2044, "/"},   {0x205F, " "},  {0x2060, ""},    {0x20AC, "EUR"}, {0x2122, "(TM)"},
    {0x2212, "-"},   {0x2217, "*"},  {0x2223, "|"},   {0x223C, "~"},   {0x2329, "<"},
    {0x232A, ">"},   {0x239B, "/"},  {0x239C, "|"},   {0x239D, "\\"},  {0x239E, "\\"},
    {0x239F, "|"},   {0x23A0, "/"},  {0x23A1, "["},   {0x23A2, "|"},   {0x23A3, "["},
    {0x23A4, "]"},   {0x23A5, "|"},  {0x23A6, "]"},   {0x23A7, "/"},   {0x23A8, "<"},
    {0x23A9, "\\"},  {0x23AA, "|"},  {0x23AB, "\\"},  {0x23AC, ">"},   {0x23AD, "/"},
    {0x25E6, "o"},   {0x27E8, "<"},  {0x27E9, ">"},   {0x3000, " "},   {0xFEFF, ""},
};
static_assert(std::is_sorted(std::begin(kNearest), std::end(kNearest),
                             [](const Nearest& a, const Nearest& b) { return a.from < b.from; }));

// Glyphs whose code page 437 byte is a code of a text line (the default
// page-break byte among them) and look-alikes of them, and the symbols
// that READMEs use as marks: ticks and crosses in tables, stars, arrows.
struct StandIn {
  char32_t from;
  std::u32string_view to;
};
constexpr StandIn kStandIns[] = {
    {0x25B2, U"^"},  {0x25B6, U">"},  {0x25BA, U">"},  {0x25C0, U"<"},  {0x25C4, U"<"},
    {0x25CB, U"o"},  {0x2665, U"<3"}, {0x2666, U"<>"}, {0x2663, U"+"},  {0x2660, U"^"},
    {0x266A, U"#"},  {0x266B, U"#"},  {0x2713, U"√"},  {0x2714, U"√"},  {0x2705, U"√"},
    {0x2611, U"√"},  {0x2717, U"x"},  {0x2718, U"x"},  {0x274C, U"x"},  {0x274E, U"x"},
    {0x2612, U"x"},  {0x2605, U"*"},  {0x2606, U"*"},  {0x2B50, U"*"},  {0x279C, U"->"},
    {0x2794, U"->"}, {0x27A1, U"->"}, {0x2192, U"->"}, {0x2B05, U"<-"}, {0x2B06, U"^"},
    {0x2B07, U"v"},  {0x2757, U"!"},  {0x2753, U"?"}};

}  // namespace

std::u32string_view SymbolStandIn(char32_t c) {
  for (const StandIn& s : kStandIns)
    if (s.from == c) return s.to;
  return {};
}

std::optional<std::string_view> NearestForm(char32_t c) {
  const Nearest* end = std::end(kNearest);
  const Nearest* n = std::lower_bound(std::begin(kNearest), end, c,
                                      [](const Nearest& e, char32_t v) { return e.from < v; });
  if (n == end || n->from != c) return PlainLatinLetter(c);
  return n->to;
}

std::optional<std::uint8_t> Cp437FromUnicode(char32_t c) {
  if (c < 0x80) return static_cast<std::uint8_t>(c);
  if (auto b = UnicodeToCp437(c); b && !IsLineCode(*b)) return b;
  for (const Alias& a : kAliases)
    if (a.from == c) return a.to;
  return std::nullopt;
}

std::optional<std::uint8_t> CodeByteFromGlyph(char32_t c) {
  if (c < 0x80) return std::nullopt;
  const std::optional<std::uint8_t> b = UnicodeToCp437(c);
  return b && IsLineCode(*b) ? b : std::nullopt;
}

char32_t UnicodeFromCp437(std::uint8_t b) {
  if ((b >= 0x20 && b < 0x7F) || IsLineCode(b)) return b;
  return Cp437ToUnicode(b);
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
