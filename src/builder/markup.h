// The inline markup of text lines and painted lines, and the plain text of
// directive values, turned into code page 437 bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "builder/manual.h"

namespace tome {

// A source line decoded to characters; column i + 1 is chars[i].
using SourceChars = std::u32string;

// Where the characters being converted start in the source line, so that a
// refusal can name the column.
struct MarkupSpan {
  const SourceChars& chars;
  std::size_t from = 0;
  Byte pageBreak = 0x1E;
};

// Each returns false and fills err (its column set, its line left to the
// caller) when the text cannot be converted.
bool ConvertTextLine(const MarkupSpan& span, std::string& bytes, Diagnostic& err);
bool ConvertPaintedText(const MarkupSpan& span, Byte attr, std::vector<Cell>& cells,
                        Diagnostic& err);
bool ConvertPlainText(const MarkupSpan& span, std::string& bytes, Diagnostic& err);

// Two hex digits, as in {xHH} and the directives' attribute values.
bool ParseHexByte(std::u32string_view digits, Byte& value);

}  // namespace tome
