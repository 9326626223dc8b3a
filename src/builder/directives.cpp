// The directives of the source format: one handler each, found by name in a
// table that also says which may appear only once.
#include <algorithm>
#include <cstdio>

#include "builder/columns.h"
#include "builder/cp437.h"
#include "builder/parse_context.h"

namespace tome {

namespace {

// The directive's value: the characters after its name and one blank.
struct Value {
  std::u32string_view text;
  std::size_t from;  // index of text[0] in the line
  int Column() const { return static_cast<int>(from + 1); }
};

Value Trimmed(const Value& v) {
  std::size_t b = v.text.find_first_not_of(U' ');
  if (b == std::u32string_view::npos) return {U"", v.from + v.text.size()};
  std::size_t e = v.text.find_last_not_of(U' ');
  return {v.text.substr(b, e - b + 1), v.from + b};
}

std::vector<Value> Words(const Value& v) {
  std::vector<Value> words;
  for (std::size_t i = 0; i < v.text.size();) {
    std::size_t b = v.text.find_first_not_of(U' ', i);
    if (b == std::u32string_view::npos) break;
    std::size_t e = std::min(v.text.find(U' ', b), v.text.size());
    words.push_back({v.text.substr(b, e - b), v.from + b});
    i = e;
  }
  return words;
}

bool Number(ParseContext& c, const Value& raw, unsigned lo, unsigned hi, unsigned& out) {
  Value v = Trimmed(raw);
  unsigned n = 0;
  bool ok = !v.text.empty() && v.text.size() <= 5;
  for (char32_t ch : v.text) {
    ok = ok && ch >= U'0' && ch <= U'9';
    n = n * 10 + (ch - U'0');
  }
  if (ok && n >= lo && n <= hi) return out = n, true;
  Refuse(c, v.Column(),
         "bad number '" + Utf8Of(v.text) + "' (expected " + std::to_string(lo) + " to " +
             std::to_string(hi) + ")");
  return false;
}

bool Hex(ParseContext& c, const Value& v, Byte& out) {
  if (ParseHexByte(v.text, out)) return true;
  Refuse(c, v.Column(), "bad value '" + Utf8Of(v.text) + "' (expected two hex digits)");
  return false;
}

// Plain text of at most limit characters.
bool Text(ParseContext& c, const Value& v, std::size_t limit, const char* what, std::string& out) {
  Faults faults;
  ConvertPlainText({c.chars, v.from, 0, &c.manual.mappedChars}, out, faults);
  RefuseAll(c, faults);
  if (out.size() <= limit) return faults.empty();
  Refuse(c, 0,
         std::string(what) + " is " + std::to_string(out.size()) + " characters long; at most " +
             std::to_string(limit));
  return false;
}

bool NoValue(ParseContext& c, const Value& v, const char* name) {
  if (Trimmed(v).text.empty()) return true;
  Refuse(c, v.Column(), std::string("@") + name + " takes no value");
  return false;
}

void Title(ParseContext& c, const Value& v) {
  Text(c, v, kTitleChars, "the title", c.manual.title);
}

void Margin(ParseContext& c, const Value& v) {
  unsigned n;
  if (Number(c, v, 0, kMaxMargin, n)) c.manual.margin = static_cast<Byte>(n);
}

void Scheme(ParseContext& c, const Value& v) {
  unsigned n;
  if (Number(c, v, 0, kMaxSchemeNumber, n)) c.manual.scheme = static_cast<Byte>(n);
}

void MenuStyle(ParseContext& c, const Value& v) {
  unsigned n;
  if (Number(c, v, kFirstMenuStyle, kMaxMenuStyle, n)) c.manual.menuStyle = static_cast<Byte>(n);
}

// key=HH pairs into the bytes named by keys.
void KeyedColours(ParseContext& c, const Value& v, std::initializer_list<std::u32string_view> keys,
                  Byte* out) {
  for (const Value& w : Words(v)) {
    std::size_t eq = w.text.find(U'=');
    std::u32string_view key = w.text.substr(0, eq);
    std::size_t k = 0;
    while (k < keys.size() && keys.begin()[k] != key) ++k;
    if (eq == std::u32string_view::npos || k == keys.size()) {
      Refuse(c, w.Column(), "unknown colour '" + Utf8Of(w.text) + "'");
      continue;
    }
    Hex(c, {w.text.substr(eq + 1), w.from + eq + 1}, out[k]);
  }
}

void Colours(ParseContext& c, const Value& v) {
  KeyedColours(c, v, {U"bar", U"normal", U"bold", U"italic", U"underline"}, c.manual.colours);
}

void MenuColours(ParseContext& c, const Value& v) {
  KeyedColours(c, v, {U"normal", U"highlight"}, c.manual.menuColours);
}

// A faulty line is kept all the same, and one past the limit too, so that
// the limit is told once: at the first line over it.
void Collect(ParseContext& c, const Value& v, std::vector<std::string>& lines, std::size_t most,
             std::size_t length, const char* what, const std::string& over) {
  std::string text;
  if (lines.size() == most) Refuse(c, 0, over);
  Text(c, v, length, what, text);
  if (lines.size() <= most) lines.push_back(text);
}

void Heading(ParseContext& c, const Value& v) {
  Collect(c, v, c.manual.headings, kMaxHeadingLines, kHeadingChars, "the heading",
          "more than " + std::to_string(kMaxHeadingLines) + " @heading lines");
}

void Info(ParseContext& c, const Value& v) {
  Collect(c, v, c.manual.infos, kMaxInfoLines, kInfoChars, "the info line",
          "more than " + std::to_string(kMaxInfoLines) + " @info lines");
}

struct OutputKind {
  std::u32string_view name;
  OutputPermission permission;
};

constexpr OutputKind kOutputKinds[] = {{U"none", OutputPermission::None},
                                       {U"print", OutputPermission::Print},
                                       {U"file", OutputPermission::File},
                                       {U"block", OutputPermission::Block}};

const OutputKind* FindOutputKind(const std::vector<Value>& w) {
  if (w.empty()) return nullptr;
  for (const OutputKind& k : kOutputKinds)
    if (k.name == w[0].text) return &k;
  return nullptr;
}

// "block" alone takes a number, of the lines a block may hold.
void Output(ParseContext& c, const Value& raw) {
  std::vector<Value> w = Words(raw);
  const OutputKind* k = FindOutputKind(w);
  const bool block = k != nullptr && k->permission == OutputPermission::Block;
  if (k == nullptr || w.size() != (block ? 2u : 1u))
    return Refuse(c, raw.Column(), "expected @output none, print, file or block N");
  unsigned n = 0;
  if (block && !Number(c, w[1], 1, static_cast<unsigned>(kMaxBlockLines), n)) return;
  c.manual.output = k->permission;
  c.manual.maxBlockLines = static_cast<Word>(n);
}

void PageBreak(ParseContext& c, const Value& raw) {
  Value v = Trimmed(raw);
  Byte b;
  if (!Hex(c, v, b)) return;
  if (!PageBreakAllowed(b))
    return Refuse(c, v.Column(), "byte " + Utf8Of(v.text) + "h has a meaning in lines");
  c.manual.pageBreak = b;
}

void Section(ParseContext& c, const Value& v) {
  if (c.pending) {
    int at = c.line;
    c.line = c.pending->sourceLine;
    Refuse(c, 0, "@section with no line after it");
    c.line = at;
  }
  ManualSection s;
  s.sourceLine = c.line;
  s.titled = !v.text.empty();
  if (s.titled) Text(c, v, kSectionTitleChars, "the section title", s.title);
  std::size_t total = c.manual.sections.size() + 1;
  c.titledSections += s.titled;
  if (s.titled && c.untitledSeen) Refuse(c, 0, "a titled @section cannot follow an untitled one");
  if (s.titled && c.titledSections == kMaxTitledSections + 1)
    Refuse(c, 0, "more than " + std::to_string(kMaxTitledSections) + " titled sections");
  if (total == kMaxSections + 1)
    Refuse(c, 0, "more than " + std::to_string(kMaxSections) + " sections");
  // Kept even when refused, so that --check counts it.
  c.untitledSeen = c.untitledSeen || !s.titled;
  c.pending = s;
}

void MenuScreen(ParseContext& c, const Value& v) {
  if (!NoValue(c, v, "menuscreen")) return;
  c.menuScreenLine = c.line;
  c.manual.hasMenuScreen = true;
}

void End(ParseContext& c, const Value& v) {
  if (c.menuScreenLine == 0) return Refuse(c, 0, "@end without @menuscreen");
  if (NoValue(c, v, "end")) c.menuScreenLine = 0;
}

// A faulty painted line still takes its place, so that no section before
// it is left without a line.
void Paint(ParseContext& c, const Value& v) {
  ManualLine line;
  line.painted = true;
  Byte attr;
  std::u32string_view digits = v.text.substr(0, 2);
  if (!ParseHexByte(digits, attr) || (v.text.size() > 2 && v.text[2] != U' ')) {
    Refuse(c, v.Column(), "expected @paint AA TEXT, AA two hex digits");
    return AddLine(c, std::move(line));
  }
  Faults faults;
  MarkupSpan span{c.chars, std::min(v.from + 3, c.chars.size()), c.manual.pageBreak,
                  &c.manual.mappedChars};
  ConvertPaintedText(span, attr, line.cells, faults);
  RefuseAll(c, faults);
  AddLine(c, std::move(line));
}

// Stored as runs without attributes, which the reader never takes for a
// screen-only or a program line whatever they begin with. It shows them
// from column 1 without a right-hand marker and print and file output add
// the margin, so they look like a text line only at margin 0 (checked once
// the file is read) and within the screen.
void Literal(ParseContext& c, const Value& v) {
  ManualLine line;
  line.painted = line.literal = true;
  Faults faults;
  ConvertLiteralText({c.chars, v.from, c.manual.pageBreak, &c.manual.mappedChars}, line.cells,
                     faults);
  RefuseAll(c, faults);
  if (line.cells.size() > kScreenCols)
    Refuse(c, 0,
           "a @literal line is " + std::to_string(line.cells.size()) +
               " columns wide; at most 80, since the reader shows no \u00BB on it");
  if (c.firstLiteralLine == 0) c.firstLiteralLine = c.line;
  AddLine(c, std::move(line));
}

struct Directive {
  std::u32string_view name;
  bool single;
  bool inMenuScreen;
  void (*handle)(ParseContext&, const Value&);
};

constexpr Directive kDirectives[] = {{U"title", true, false, Title},
                                     {U"margin", true, false, Margin},
                                     {U"scheme", true, false, Scheme},
                                     {U"colours", true, false, Colours},
                                     {U"menucolours", true, false, MenuColours},
                                     {U"menustyle", true, false, MenuStyle},
                                     {U"heading", false, false, Heading},
                                     {U"info", false, false, Info},
                                     {U"output", true, false, Output},
                                     {U"pagebreak", true, false, PageBreak},
                                     {U"section", false, false, Section},
                                     {U"menuscreen", true, false, MenuScreen},
                                     {U"end", false, true, End},
                                     {U"paint", false, true, Paint},
                                     {U"literal", false, true, Literal}};

bool FirstUse(ParseContext& c, const Directive& d) {
  std::string name = Utf8Of(d.name);
  auto [it, fresh] = c.seen.emplace(name, c.line);
  if (fresh) return true;
  std::string message = "@";
  message += name;
  message += " given twice (first on line " + std::to_string(it->second) + ")";
  Refuse(c, 0, message);
  return false;
}

}  // namespace

bool PageBreakAllowed(Byte b) {
  // Bytes that already mean something in a line cannot mark page breaks.
  return !IsLineCode(b) && b != kRunWithAttrs;
}

void HandleDirective(ParseContext& c, const std::u32string& name, std::size_t valueFrom) {
  Value v{std::u32string_view(c.chars).substr(std::min(valueFrom, c.chars.size())), valueFrom};
  for (const Directive& d : kDirectives) {
    if (d.name != name) continue;
    if (c.menuScreenLine != 0 && !d.inMenuScreen)
      return Refuse(c, 0, Utf8Of(U"@" + name + U" is not allowed inside @menuscreen"));
    if (d.single && !FirstUse(c, d)) return;
    return d.handle(c, v);
  }
  Refuse(c, 1, "unknown directive @" + Utf8Of(name));
}

namespace {

// A line over kMaxLineChars is refused; what is kept of it is cut, so that
// the figures of --check cost no more than a line that fits.
void CheckWidth(ParseContext& c, ManualLine& line) {
  std::size_t width = line.painted ? line.cells.size() : ExpandedSize(line.bytes);
  if (width <= kMaxLineChars) return;
  Refuse(c, 0,
         "line is " + std::to_string(width) + " characters long once expanded; at most " +
             std::to_string(kMaxLineChars));
  line.bytes.resize(std::min(line.bytes.size(), kMaxLineChars));
  line.cells.resize(std::min(line.cells.size(), kMaxLineChars));
}

// Whether the line still fits in the line index; past it lines are counted,
// not kept.
bool Room(ParseContext& c) {
  Manual& m = c.manual;
  if (m.lines.size() + m.menuLines.size() + m.linesPastLimit < kMaxLargeLines) return true;
  if (c.lineLimitLine == 0) c.lineLimitLine = c.line;  // told once the file is read
  ++m.linesPastLimit;
  return false;
}

void AddMenuLine(ParseContext& c, ManualLine line) {
  if (!Room(c)) return;
  std::vector<ManualLine>& lines = c.manual.menuLines;
  if (lines.size() == kMaxMenuScreenLines)
    Refuse(c, 0, "more than " + std::to_string(kMaxMenuScreenLines) + " menu-screen lines");
  if (lines.size() <= kMaxMenuScreenLines)
    lines.push_back(std::move(line));  // one past the limit: told once
}

}  // namespace

void AddLine(ParseContext& c, ManualLine line) {
  line.sourceLine = c.line;
  CheckWidth(c, line);
  if (c.menuScreenLine != 0) return AddMenuLine(c, std::move(line));
  Manual& m = c.manual;
  const std::size_t index = m.lines.size() + m.linesPastLimit;
  if (Room(c)) m.lines.push_back(std::move(line));
  if (!c.pending) return;
  c.pending->firstLine = index;
  m.sections.push_back(*c.pending);
  c.pending.reset();
}

}  // namespace tome
