// The blocks of a section: paragraphs wrapped, lists and quotes by their
// prefixes, code never re-wrapped, headings below the section level styled.
#include <algorithm>

#include "builder/markdown/layout.h"

namespace tome::md {

namespace {

constexpr int kCodeIndent = 4;
constexpr int kListIndent = 2;  // of a list that is not inside an item

// Underline is the headings' own: bold is strong text, italic emphasis, so
// no run of text passes for a heading, at any level.
void LayHeading(const Block& b, Writer& w, Context& cx) {
  LayParagraph(FlowOf(b.inlines, Style::Underline, cx), w, cx);
}

// A code line as characters, tabs expanded to the next multiple of 8.
std::u32string CodeChars(std::string_view line, int at, Report& r) {
  std::u32string s;
  int column = 0;
  for (char32_t c : ReadableChars(line, at, r)) {
    if (c == '\t') {
      const int n = kTabWidth - column % kTabWidth;
      s.append(static_cast<std::size_t>(n), ' ');
      column += n;
      continue;
    }
    const std::u32string stored = SourceChars(c, at, r);
    s += stored;
    column += Columns(stored);
  }
  return s;
}

void PutCodeLine(std::u32string_view code, int at, Writer& w) {
  SourceLine l = w.Start();
  l.Add(std::u32string(kCodeIndent, ' '));
  l.Add(code);
  w.Put(l, at);
}

// Where the piece of code that starts at from ends: at its last blank
// within room that follows some text, else where room runs out.
std::size_t CodeCut(std::u32string_view code, std::size_t from, int room) {
  std::size_t to = from, blank = 0;
  bool text = false;
  for (int n = 0; to < code.size() && n + Columns(code[to]) <= room; ++to) {
    n += Columns(code[to]);
    if (code[to] == ' ' && text) blank = to;
    text = text || code[to] != ' ';
  }
  if (to == code.size() || (code[to] == ' ' && text)) return to;
  return blank > from ? blank : to;
}

// Split where a line would pass what the format holds, with a warning; the
// blanks where it is split are not carried over.
void LayCodeLine(std::u32string_view code, int at, Writer& w, Context& cx) {
  const int room = w.Most() - kCodeIndent;
  const int columns = Columns(code);
  if (columns > room)
    cx.report.Warn(at, "a code line of " + std::to_string(columns) +
                           " columns is split: a line holds " + std::to_string(room) + " here");
  std::size_t from = 0;
  do {
    const std::size_t to = CodeCut(code, from, room);
    PutCodeLine(code.substr(from, to - from), at, w);
    from = std::max(to, from + 1);
    while (from < code.size() && code[from] == ' ') ++from;
  } while (from < code.size());
}

void LayCode(const Block& b, Writer& w, Context& cx) {
  int at = b.line + (b.fenced ? 1 : 0);
  std::string_view text = b.literal;
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  for (std::size_t from = 0; from <= text.size(); ++at) {
    const std::size_t lf = std::min(text.find('\n', from), text.size());
    LayCodeLine(CodeChars(text.substr(from, lf - from), at, cx.report), at, w, cx);
    from = lf + 1;
  }
}

void LayQuote(const Block& b, Writer& w, Context& cx) {
  w.Push(U"\u2502 ", U"\u2502 ");
  const bool inItem = cx.inItem;
  cx.inItem = false;
  LayBlocks(b.children, w, cx, false);
  cx.inItem = inItem;
  w.Pop();
}

// A number right-aligned under the list's widest, so that 9. stands over 10.
std::u32string Marker(const Block& list, const Block& item, int number) {
  const std::size_t widest =
      std::to_string(list.start + static_cast<int>(list.children.size()) - 1).size();
  std::string n = std::to_string(number);
  n.insert(0, widest - std::min(widest, n.size()), ' ');
  std::u32string m = list.ordered ? Utf32(n + list.delim + " ") : U"\u2022 ";
  if (item.task != 0) m += item.task == 2 ? U"[x] " : U"[ ] ";
  return m;
}

void LayItem(const Block& list, const Block& item, int number, Writer& w, Context& cx) {
  const std::u32string indent(cx.inItem ? 0 : kListIndent, ' ');
  const std::u32string marker = indent + Marker(list, item, number);
  w.Push(marker, std::u32string(Columns(marker), ' '));
  const bool inItem = cx.inItem;
  cx.inItem = true;
  if (item.children.empty()) {
    SourceLine l = w.Start();
    w.Put(l, item.line);
  }
  LayBlocks(item.children, w, cx, list.tight);
  cx.inItem = inItem;
  w.Pop();
}

void LayList(const Block& b, Writer& w, Context& cx) {
  for (std::size_t i = 0; i < b.children.size(); ++i) {
    if (i > 0 && !b.tight) w.Blank();
    LayItem(b, b.children[i], b.start + static_cast<int>(i), w, cx);
  }
}

void LayRule(const Block& b, Writer& w) {
  SourceLine l = w.Start();
  l.Add(std::u32string(static_cast<std::size_t>(w.Room()), U'\u2500'));
  w.Put(l, b.line);
}

}  // namespace

// Room for the empty emphasis pair that may guard a line's start.
constexpr int kGuardBytes = 2;

void LayParagraph(const Flow& f, Writer& w, Context& cx) {
  for (const Lined& line : Wrap(f, w.Room(), w.Most() - kGuardBytes, cx.report)) {
    SourceLine l = w.Start();
    for (std::size_t i = 0; i < line.words.size(); ++i) {
      if (i > 0) l.Add(' ');
      l.Add(line.words[i]);
    }
    w.Put(l, line.line);
  }
}

void LayBlock(const Block& b, Writer& w, Context& cx) {
  switch (b.kind) {
    case Kind::Paragraph:
      return LayParagraph(FlowOf(b.inlines, Style::Plain, cx), w, cx);
    case Kind::Heading:
      return LayHeading(b, w, cx);
    case Kind::Code:
      return LayCode(b, w, cx);
    case Kind::Quote:
      return LayQuote(b, w, cx);
    case Kind::List:
      return LayList(b, w, cx);
    case Kind::Item:
      return LayBlocks(b.children, w, cx, true);
    case Kind::Rule:
      return LayRule(b, w);
    case Kind::Table:
      return LayTable(b, w, cx);
  }
}

void LayBlocks(const std::vector<Block>& v, Writer& w, Context& cx, bool tight) {
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i > 0 && !tight) w.Blank();
    LayBlock(v[i], w, cx);
  }
}

}  // namespace tome::md
