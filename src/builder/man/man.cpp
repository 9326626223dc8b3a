// Formatted man text laid out as a tome source: the header gives the title,
// each heading in column 1 a section, the rest is kept as formatted.
#include "builder/man/man.h"

#include <algorithm>
#include <utility>

#include "builder/cp437.h"
#include "builder/latin.h"
#include "doc/format.h"

namespace tome {

namespace man {

namespace {

// By Style, and the subsection's underline after them.
constexpr std::string_view kOn[] = {"", "{b}", "{i}", "{u}"};
constexpr std::string_view kOff[] = {"", "{/b}", "{/i}", "{/u}"};
constexpr int kUnderline = 3;

struct Line {
  std::vector<Cell> cells;
  int origin;
};

struct Out {
  ConvertedSource s;
  bool strict = false;
  std::size_t titled = 0;
};

bool Blank(const std::vector<Cell>& l) {
  return std::all_of(l.begin(), l.end(), [](const Cell& c) { return c.c == ' ' || c.c == '\t'; });
}

std::u32string Plain(const std::vector<Cell>& l) {
  std::u32string s;
  for (const Cell& c : l) s += c.c;
  return s;
}

bool IsHeading(const std::vector<Cell>& l) {
  return !l.empty() && l[0].c != ' ' && l[0].c != '\t';
}

// Indented by 3 and bold throughout.
bool IsSubheading(const std::vector<Cell>& l) {
  if (l.size() < 4 || Plain(l).substr(0, 4).find_first_not_of(U' ') != 3) return false;
  return std::all_of(l.begin() + 3, l.end(),
                     [](const Cell& c) { return c.c == ' ' || c.style == Style::Bold; });
}

// What Stored gives a form of its own.
bool Kept(char32_t c) {
  return c < 0x80 || !SymbolStandIn(c).empty() || Cp437FromUnicode(c) || NearestForm(c);
}

// Other scripts in Latin letters, a run in the style of its first character.
Line InLatin(const Line& l, std::size_t& mapped) {
  Line out{{}, l.origin};
  std::size_t at = 0;
  for (const LatinRun& run : LatinRuns(Plain(l.cells), Kept)) {
    out.cells.insert(out.cells.end(), l.cells.begin() + at, l.cells.begin() + run.from);
    for (char32_t c : run.latin) out.cells.push_back({c, l.cells[run.from].style});
    mapped += run.to - run.from;
    at = run.to;
  }
  if (at == 0) return l;
  out.cells.insert(out.cells.end(), l.cells.begin() + at, l.cells.end());
  return out;
}

std::string Stored(char32_t c, std::size_t& mapped) {
  std::string s;
  if (c == '{') return "{{";
  if (const std::u32string_view in = SymbolStandIn(c); !in.empty()) {
    for (char32_t k : in) AppendUtf8(s, k);
    return ++mapped, s;
  }
  if (c == '\t' || Cp437FromUnicode(c)) return AppendUtf8(s, c), s;
  ++mapped;
  return std::string(NearestForm(c).value_or("?"));
}

// Blanks between two runs of one style stay inside it, others outside.
std::string Text(const std::vector<Cell>& l, int forced, std::size_t& mapped) {
  std::string text, head, blanks;
  int open = 0;
  for (const Cell& c : l) {
    if (c.c == ' ' || c.c == '\t') {
      blanks += static_cast<char>(c.c);
      continue;
    }
    const int want = forced ? forced : static_cast<int>(c.style);
    if (want != open)
      text += std::string(kOff[open]) + blanks + std::string(kOn[want]), head += '\x06';
    else
      text += blanks;
    head += blanks, blanks.clear(), open = want;
    const std::string b = Stored(c.c, mapped);
    text += b, head += b;
  }
  text += std::string(kOff[open]) + blanks;
  return GuardedLine(head, std::move(text));
}

std::vector<Cell> TrimEnd(std::vector<Cell> l) {
  while (!l.empty() && (l.back().c == ' ' || l.back().c == '\t')) l.pop_back();
  return l;
}

std::vector<Line> Lines(std::string_view text, bool numbered) {
  std::vector<Line> lines;
  for (std::size_t at = 0, n = 1; at < text.size(); ++n) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back({TrimEnd(DecodeLine(text.substr(at, end - at))), numbered ? int(n) : 0});
    at = end + 1;
  }
  return lines;
}

void Emit(Out& o, std::string text, int origin) {
  o.s.text += text + "\n";
  o.s.origins.push_back(origin);
}

std::string Cut(std::u32string s, std::size_t most) {
  std::string out;
  std::size_t mapped = 0;
  for (char32_t c : s.substr(0, most)) out += c == '{' ? "{" : Stored(c, mapped);
  return out;
}

// One message a line; one in all for a page groff formatted, whose lines
// are not the file's.
void Tell(Out& o, int origin) {
  const std::string what = "a character without a code page 437 form";
  if (origin == 0 && o.s.errors.size() + o.s.warnings.size() != 0) return;
  if (o.strict) return o.s.errors.push_back({origin, 0, what});
  o.s.warnings.push_back(
      {origin, 0, what + " shown as its nearest form, in Latin letters or as ?"});
}

// The characters a cell is stored as, a tab as the blanks it shows as.
std::size_t Width(const Cell& c) {
  if (c.c == '\t') return kTabWidth;
  if (const std::u32string_view in = SymbolStandIn(c.c); !in.empty()) return in.size();
  if (c.c < 0x80 || Cp437FromUnicode(c.c)) return 1;
  return NearestForm(c.c).value_or("?").size();
}

// A line past what a line holds (a long example, a transliterated one) goes
// on below at its own indent, split at its last blank that fits, else at the
// last character that does.
std::vector<Line> Split(Line l) {
  std::vector<Line> parts;
  std::size_t indent = 0;
  while (indent < l.cells.size() && l.cells[indent].c == ' ') ++indent;
  if (indent > kMaxLineChars / 2) indent = 0;
  for (;;) {
    std::size_t width = 0, end = 0, blank = 0;
    for (; end < l.cells.size(); ++end) {
      const std::size_t w = Width(l.cells[end]);
      if (width + w > kMaxLineChars) break;
      width += w;
      if (end > indent && l.cells[end].c == ' ') blank = end;
    }
    if (end == l.cells.size()) return parts.push_back(std::move(l)), parts;
    const std::size_t cut = blank ? blank : end;
    std::size_t next = cut;
    while (next < l.cells.size() && l.cells[next].c == ' ') ++next;
    parts.push_back({TrimEnd({l.cells.begin(), l.cells.begin() + cut}), l.origin});
    std::vector<Cell> rest(indent, Cell{U' ', Style::Plain});
    rest.insert(rest.end(), l.cells.begin() + next, l.cells.end());
    l.cells = std::move(rest);
  }
}

// What a reader should hear of: a character shown as "?" or a run written in
// Latin letters; a nearest form (‐ as -, ‘ as ') is what groff meant, and a
// page piped from man would otherwise warn on nearly every line.
bool Lost(const Line& l) {
  return std::any_of(l.cells.begin(), l.cells.end(), [](const Cell& c) { return !Kept(c.c); });
}

void Put(Out& o, const Line& line) {
  const std::size_t mapped = o.s.mappedChars;
  const Line l = o.strict ? line : InLatin(line, o.s.mappedChars);
  const bool tell = o.strict ? false : o.s.mappedChars != mapped || Lost(l);
  const bool heading = IsHeading(l.cells);
  if (heading && o.titled < kMaxTitledSections) {
    Emit(o, "@section " + Cut(Plain(l.cells), kSectionTitleChars), l.origin);
    ++o.titled;
  }
  const int forced = heading ? 1 : IsSubheading(l.cells) ? kUnderline : 0;
  for (const Line& part : Split(l)) Emit(o, Text(part.cells, forced, o.s.mappedChars), l.origin);
  if (o.strict ? o.s.mappedChars != mapped : tell) Tell(o, l.origin);
}

// The header's first word: "LS(1)".
std::u32string TitleOf(const std::vector<Cell>& header) {
  const std::u32string s = Plain(header);
  const std::size_t start = s.find_first_not_of(U" \t");
  return start == s.npos ? U"" : s.substr(start, s.find_first_of(U" \t", start) - start);
}

bool EndsWith(const std::u32string& s, const std::u32string& end) {
  return !end.empty() && s.size() >= end.size() &&
         s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

}  // namespace man

ConvertedSource ConvertMan(std::string_view page, const InputOptions& o) {
  using namespace man;
  std::string error, formatted;
  const bool roff = IsRoff(page);
  if (roff) formatted = Format(page, error);
  Out out;
  out.strict = o.strict;
  if (!error.empty()) return out.s.errors.push_back({0, 0, error}), out.s;
  std::vector<Line> lines = Lines(roff ? std::string_view(formatted) : page, !roff);
  auto first =
      std::find_if(lines.begin(), lines.end(), [](const Line& l) { return !Blank(l.cells); });
  auto last =
      std::find_if(lines.rbegin(), lines.rend(), [](const Line& l) { return !Blank(l.cells); });
  const std::u32string title = first == lines.end() ? U"" : TitleOf(first->cells);
  if (first != lines.end()) ++first;
  const auto stop =
      last != lines.rend() && EndsWith(Plain(last->cells), title) ? last.base() - 1 : last.base();
  Emit(out, "@# Made from " + o.name + " by tome-build", 0);
  if (!title.empty()) Emit(out, "@title " + Cut(title, kTitleChars), 0);
  for (; first < stop && Blank(first->cells); ++first) {
  }
  for (; first < stop; ++first) Put(out, *first);
  return out.s;
}

}  // namespace tome
