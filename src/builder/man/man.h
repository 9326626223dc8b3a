// Man pages: a roff page (plain or gzip-compressed) is formatted by the
// system's groff; formatted text, as man writes it to a pipe, is read as it
// is. The formatted lines become a tome source with a section per heading.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "builder/input.h"

namespace tome {

ConvertedSource ConvertMan(std::string_view page, const InputOptions& o);

namespace man {

enum class Style { Plain, Bold, Italic };

struct Cell {
  char32_t c;
  Style style;
};

// One formatted line: overstrike bold (c\bc), overstrike underline (_\bc)
// and SGR bold, italic and underline read as styles; every other escape
// sequence or control string (a hyperlink's target) dropped whole.
std::vector<Cell> DecodeLine(std::string_view line);

// Whether the text is roff to be formatted rather than formatted text.
bool IsRoff(std::string_view text);

// The page formatted by groff for 80 columns; empty with why in error.
std::string Format(std::string_view roff, std::string& error);

}  // namespace man

}  // namespace tome
