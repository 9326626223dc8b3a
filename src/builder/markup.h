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
  std::size_t* mapped = nullptr;  // counts the characters given their nearest form
};

// What a converter found wrong: the column of each fault (its line left to
// the caller) and the message.
using Faults = std::vector<Diagnostic>;

// Stands in a decoded line for a byte that was not UTF-8, whose fault is
// already recorded; it lies outside Unicode.
constexpr char32_t kNotUtf8 = 0x110000;

// Each converts the whole span and adds every fault it finds, so that one
// run shows them all. A character outside code page 437 takes its nearest
// form where it has one; what could not be converted stands as '?',
// keeping the line's width. Markup left open ends the conversion.
void ConvertTextLine(const MarkupSpan& span, std::string& bytes, Faults& faults);
void ConvertPaintedText(const MarkupSpan& span, Byte attr, std::vector<Cell>& cells,
                        Faults& faults);
void ConvertPlainText(const MarkupSpan& span, std::string& bytes, Faults& faults);
// A @literal line: characters, {xHH} and {{ only, as cells of attribute 0;
// a tab is 8 blanks, and no byte below 20h, which would show otherwise in
// print, may stand in it.
void ConvertLiteralText(const MarkupSpan& span, std::vector<Cell>& cells, Faults& faults);

// Two hex digits, as in {xHH} and the directives' attribute values.
bool ParseHexByte(std::u32string_view digits, Byte& value);

}  // namespace tome
