// The build pipeline: parse, choose phrases, code, share tails, fill the
// header; then the limits that only the coded text can show.
#include "builder/build.h"

#include <cstdio>

#include "builder/columns.h"
#include "builder/cp437.h"

namespace tome {

namespace {

// One more byte stands for the line end, and a tab counts as the eight blanks it shows as: a text
// line of "a", tab, "b" gives 3 + 7 + 1 = 11. A painted line has one byte for each cell.
std::size_t LineBytes(const ManualLine& l) {
  return (l.painted ? l.cells.size() : ExpandedSize(l.bytes)) + 1;
}

// One index runs through the manual's lines and then its menu-screen lines: with 10 lines, index
// 12 is menuLines[2]. layout.firstOver is looked up this way, so the order must match that of the
// coded lines.
const ManualLine& LineAt(const Manual& m, std::size_t i) {
  return i < m.lines.size() ? m.lines[i] : m.menuLines[i - m.lines.size()];
}

Figures Count(const Manual& m, const DocBlocks& b, const TextLayout& layout) {
  Figures f;
  // Adding linesPastLimit lets the figure exceed the number of lines held in m.lines, so the room
  // worked out from it can fall below zero.
  f.lines = m.lines.size() + m.linesPastLimit;
  f.menuLines = m.menuLines.size();
  f.sections = m.sections.size();
  for (const ManualSection& s : m.sections) f.titledSections += s.titled;
  f.textBytes = TextBytes(m);
  f.codedBytes = layout.text.size();
  f.phraseCoded = b.header->PhraseCoded != 0;
  f.large = b.large;
  f.mappedChars = m.mappedChars;
  for (const std::vector<ManualLine>* lines : {&m.lines, &m.menuLines}) {
    for (const ManualLine& l : *lines) {
      const int columns = ScreenColumns(l, m);
      // A line of exactly kScreenCols columns still fits and is not counted.
      if (columns <= kScreenCols) continue;
      ++f.wideLines;
      // The strict comparison keeps the first of several equally wide lines. Both fields stay 0
      // when no line is too wide.
      if (columns > f.widestColumns) f.widestColumns = columns, f.widestLine = l.sourceLine;
    }
  }
  return f;
}

// Rounds down, so 999 of 1000 gives 99; a manual over its limit gives more than 100.
long Percent(std::size_t used, std::size_t limit) {
  return long(used * 100 / limit);
}

// Both sides become signed before the subtraction, because an unsigned difference would wrap: a
// limit of 100 with 103 used gives -3.
long Room(std::size_t limit, std::size_t used) {
  return long(limit) - long(used);
}

}  // namespace

int ScreenColumns(const ManualLine& l, const Manual& m) {
  if (l.painted) return static_cast<int>(l.cells.size());
  // Columns returns one entry more than the line has bytes, and that last one is the width; an
  // empty line therefore gives the margin.
  return Columns(l.bytes, HiddenPrefixLength(l.bytes), m.margin, m.pageBreak).back();
}

std::size_t TextBytes(const Manual& m) {
  std::size_t n = 0;
  for (const ManualLine& l : m.lines) n += LineBytes(l);
  for (const ManualLine& l : m.menuLines) n += LineBytes(l);
  return n;
}

// Each stage runs even after parse errors, so the figures are filled in and a coding limit is
// reported beside the refusals. A caller must look at errors before using blocks.
BuildResult BuildManual(std::string_view source) {
  ParseResult parsed = ParseManual(source);
  BuildResult r;
  r.errors = std::move(parsed.errors);
  // A reference into parsed, which has to live until the last use of m below; only the errors have
  // been moved out of it.
  const Manual& m = parsed.manual;
  CodedManual coded = EncodeManual(m);
  TextLayout layout = ShareTails(coded.lines);
  r.blocks = MakeBlocks(m, coded, layout);
  r.figures = Count(m, r.blocks, layout);
  r.warnings = Warnings(m, r.figures);
  // SIZE_MAX means that no line passed the limit. Otherwise the error names the source line where
  // the text first went over, with column 0 so that none is printed.
  if (layout.firstOver != SIZE_MAX)
    r.errors.push_back({LineAt(m, layout.firstOver).sourceLine, 0,
                        "the coded text passes " + std::to_string(kMaxLargeTextBytes) +
                            " bytes here (" + std::to_string(layout.text.size()) +
                            " bytes in all, " +
                            std::to_string(layout.text.size() - kMaxLargeTextBytes) + " over)"});
  return r;
}

// A line or column of 0 is left out of the prefix. Escaping comes last, over the joined string, so
// that control characters in the file name are covered as well as those in the message.
std::string FormatDiagnostic(std::string_view file, const Diagnostic& d) {
  std::string s(file);
  if (d.line > 0) s += ':' + std::to_string(d.line);
  if (d.column > 0) s += ':' + std::to_string(d.column);
  return EscapeControls(s + ": " + d.message);
}

std::string FormatDiagnostics(std::string_view file, const Diagnostics& d, std::string_view kind,
                              std::size_t most) {
  std::string s;
  const std::size_t shown = std::min(most, d.size());
  for (std::size_t i = 0; i < shown; ++i) s += FormatDiagnostic(file, d[i]) + "\n";
  // Counts both the entries cut off by `most` and those the list itself reports as unshown: 5
  // entries with `most` 3 and 2 unshown give 5 - 3 + 2 = 4 more. With `most` 0 only this closing
  // line is printed.
  const std::size_t more = d.size() - shown + d.unshown();
  if (more == 0) return s;
  return s + EscapeControls(std::string(file)) + ": " + std::to_string(more) + " more " +
         std::string(kind) + " not shown\n";
}

std::string FormatFigures(const Figures& f) {
  // Room and percentages are measured against the form the manual was built in, so a small manual
  // shows what is left before it outgrows the small form.
  const std::size_t maxLines = f.large ? kMaxLargeLines : kMaxLines;
  const std::size_t maxText = f.large ? kMaxLargeTextBytes : kMaxTextBytes;
  char ratio[32];
  // An empty text gives 0.000 rather than a division by zero; 45 coded bytes for 100 of text give
  // 0.450.
  std::snprintf(ratio, sizeof ratio, "%.3f",
                f.textBytes == 0 ? 0.0 : double(f.codedBytes) / double(f.textBytes));
  const std::pair<const char*, std::string> rows[] = {
      {"lines", std::to_string(f.lines)},
      {"menu_screen_lines", std::to_string(f.menuLines)},
      {"sections", std::to_string(f.sections)},
      {"titled_sections", std::to_string(f.titledSections)},
      {"text_bytes", std::to_string(f.textBytes)},
      {"coded_bytes", std::to_string(f.codedBytes)},
      {"ratio", ratio},
      {"phrase_coded", f.phraseCoded ? "yes" : "no"},
      {"mapped_characters", std::to_string(f.mappedChars)},
      {"wide_lines", std::to_string(f.wideLines)},
      {"widest_columns", std::to_string(f.widestColumns)},
      {"form", f.large ? "large" : "small"},
      {"lines_left", std::to_string(Room(maxLines, f.lines + f.menuLines))},
      {"sections_left", std::to_string(Room(kMaxSections, f.sections))},
      {"titled_sections_left", std::to_string(Room(kMaxTitledSections, f.titledSections))},
      {"coded_bytes_left", std::to_string(Room(maxText, f.codedBytes))},
      {"lines_used_percent", std::to_string(Percent(f.lines + f.menuLines, maxLines))},
      {"coded_bytes_used_percent", std::to_string(Percent(f.codedBytes, maxText))}};
  std::string out;
  for (const auto& [name, value] : rows) out += std::string(name) + ": " + value + "\n";
  return out;
}

}  // namespace tome
