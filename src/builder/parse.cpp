// The line loop of the source reader: splits the file, tells directives,
// comments and text apart and checks what only the whole file can show.
#include "builder/parse.h"

#include "builder/columns.h"
#include "builder/cp437.h"
#include "builder/parse_context.h"

namespace tome {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The file's lines one at a time, without their LF or CR LF; a last line
// without LF counts.
class LineReader {
 public:
  explicit LineReader(std::string_view s) : rest_(s) {
    if (rest_.substr(0, kBom.size()) == kBom) rest_.remove_prefix(kBom.size());
  }
  bool Next(std::string_view& line) {
    if (rest_.empty()) return false;
    std::size_t lf = rest_.find('\n');
    line = rest_.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    rest_.remove_prefix(lf == std::string_view::npos ? rest_.size() : lf + 1);
    return true;
  }

 private:
  std::string_view rest_;
};

// Each byte that is not UTF-8 is refused and stands as kNotUtf8, so that the
// rest of the line is still read.
void DecodeUtf8(ParseContext& c, std::string_view raw) {
  c.chars.clear();
  for (std::size_t i = 0; i < raw.size();) {
    std::optional<char32_t> ch = NextUtf8(raw, i);
    if (!ch) Refuse(c, static_cast<int>(c.chars.size() + 1), "invalid UTF-8");
    c.chars += ch.value_or(kNotUtf8);
  }
}

std::size_t NameEnd(const SourceChars& chars) {
  std::size_t end = chars.find(U' ');
  return end == SourceChars::npos ? chars.size() : end;
}

void TextLine(ParseContext& c, std::size_t from) {
  ManualLine line;
  Faults faults;
  MarkupSpan span{c.chars, from, c.manual.pageBreak, &c.manual.mappedChars};
  ConvertTextLine(span, line.bytes, faults);
  RefuseAll(c, faults);
  Byte first = line.bytes.empty() ? 0x20 : static_cast<Byte>(line.bytes[0]);
  if (first == kRunWithAttrs || first == kRunWithoutAttrs)
    Refuse(c, static_cast<int>(from + 1), "a text line cannot begin with byte 00h or 1Bh");
  // A faulty line still takes its place, so that no section before it is
  // left without a line.
  AddLine(c, std::move(line));
}

void OneLine(ParseContext& c) {
  const SourceChars& s = c.chars;
  if (s.empty() || s[0] != U'@') return TextLine(c, 0);
  if (s.size() > 1 && s[1] == U'@') return TextLine(c, 1);
  if (s.size() > 1 && s[1] == U'#') return;
  std::size_t end = NameEnd(s);
  HandleDirective(c, s.substr(1, end - 1), end < s.size() ? end + 1 : end);
}

// The @pagebreak value is needed before any text line is read; the main pass
// checks the directive itself.
Byte PrescanPageBreak(std::string_view source) {
  constexpr std::string_view kDirective = "@pagebreak ";
  LineReader lines(source);
  for (std::string_view l; lines.Next(l);) {
    if (l.substr(0, kDirective.size()) != kDirective) continue;
    std::string_view v = l.substr(kDirective.size());
    v.remove_prefix(std::min(v.find_first_not_of(' '), v.size()));
    v = v.substr(0, v.find_last_not_of(' ') + 1);
    std::u32string digits(v.begin(), v.end());
    Byte b;
    if (ParseHexByte(digits, b) && PageBreakAllowed(b)) return b;
  }
  return kDefaultPageBreak;
}

// Told where it is crossed, with how far the file goes past it.
void LineLimit(ParseContext& c) {
  const Manual& m = c.manual;
  const std::size_t all = m.lines.size() + m.menuLines.size() + m.linesPastLimit;
  c.line = c.lineLimitLine;
  Refuse(c, 0,
         "more than " + std::to_string(kMaxLargeLines) + " lines (menu-screen lines included): " +
             std::to_string(all) + " in all, " + std::to_string(all - kMaxLargeLines) + " over");
}

void FinishFile(ParseContext& c, int lastLine) {
  if (c.lineLimitLine != 0) LineLimit(c);
  if (c.menuScreenLine != 0) {
    c.line = c.menuScreenLine;
    Refuse(c, 0, "@menuscreen without @end");
  }
  if (c.pending) {
    c.line = c.pending->sourceLine;
    Refuse(c, 0, "@section with no line after it");
  }
  if (c.firstLiteralLine != 0 && c.manual.margin != 0) {
    c.line = c.firstLiteralLine;
    Refuse(c, 0, "@literal lines need @margin 0: the reader shows them from column 1");
  }
  // Left open, the menu screen may have taken the text lines.
  if (c.manual.lines.empty() && c.menuScreenLine == 0) {
    c.line = lastLine < 1 ? 1 : lastLine;
    Refuse(c, 0, "the manual has no text lines");
  }
}

// The margin may be set anywhere in the file, so tabs take their form last.
void SettleTabs(Manual& m) {
  for (std::vector<ManualLine>* lines : {&m.lines, &m.menuLines})
    for (ManualLine& l : *lines)
      if (!l.painted) NormaliseTabs(l.bytes, m.margin, m.pageBreak);
}

}  // namespace

void Refuse(ParseContext& c, int column, std::string message) {
  c.errors.push_back({c.line, column, std::move(message)});
}

void RefuseAll(ParseContext& c, const Faults& faults) {
  for (const Diagnostic& f : faults) Refuse(c, f.column, f.message);
}

ParseResult ParseManual(std::string_view source) {
  ParseResult r;
  r.manual.pageBreak = PrescanPageBreak(source);
  ParseContext c{r.manual, r.errors};
  LineReader lines(source);
  for (std::string_view l; lines.Next(l);) {
    ++c.line;
    DecodeUtf8(c, l);
    OneLine(c);
  }
  FinishFile(c, c.line);
  SettleTabs(r.manual);
  return r;
}

}  // namespace tome
