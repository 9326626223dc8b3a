// The document as sections: the section level from its headings, a banner
// for each section heading, sections grouped when the menu cannot hold them
// all, and the settings that the title gives.
#include <algorithm>

#include "builder/build.h"
#include "builder/markdown/layout.h"

namespace tome::md {

namespace {

constexpr int kTitleColumns = int{kTitleChars};
constexpr int kHeadingColumns = int{kHeadingChars};
constexpr int kInfoColumns = int{kInfoChars};
constexpr int kBannerColumns = 67;  // the title's room in a banner, a blank after it
constexpr std::size_t kMostSections = kMaxTitledSections;
// What the reader's menu shows of a title in three columns, as it has when
// sections are grouped.
constexpr int kThreeColumnChars = 22;
constexpr std::u32string_view kEllipsis = U"...";

// A heading that gets a banner: a section starts at its block, or at block
// 0 for the title heading and for what comes before the first heading.
struct Entry {
  std::size_t first = 0;
  int heading = -1;  // its block, consumed by the banner; -1 for none
  std::u32string title;
  int line = 1;
  std::size_t section = 0;  // the menu entry it belongs to, 0-based
};

struct Plan {
  std::u32string title;  // of the document
  std::vector<Entry> entries;
  std::vector<std::u32string> sections;  // the menu entries' titles
  bool titled = false;                   // one H1 serves as the document's title
  int level = 0;
};

// s cut at a word to limit columns, with "..." when anything is left out.
std::u32string CutTitle(std::u32string_view s, int limit) {
  if (Columns(s) <= limit) return std::u32string(s);
  std::size_t keep = 0, word = 0;
  for (int used = 0; keep < s.size() && used + Columns(s[keep]) + 3 <= limit; ++keep) {
    used += Columns(s[keep]);
    if (s[keep] == ' ') word = keep;
  }
  if (word > 0 && keep < s.size() && s[keep] != ' ') keep = word;
  std::u32string cut(s.substr(0, keep));
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  return cut + std::u32string(kEllipsis);
}

// The file's name without its folder, as the source can hold it: other
// scripts in Latin letters, as in the text.
std::u32string BaseName(std::string_view path) {
  Report quiet;
  std::u32string s;
  for (char32_t c : ReadableChars(path.substr(path.find_last_of('/') + 1), 0, quiet))
    s += SourceChars(c, 0, quiet);
  return s;
}

std::u32string Stem(std::string_view path) {
  std::u32string s = BaseName(path);
  return s.substr(0, std::min(s.find_last_of('.'), s.size()));
}

std::vector<std::size_t> TopHeadings(const Document& d, const std::vector<bool>& dropped) {
  std::vector<std::size_t> v;
  for (std::size_t i = 0; i < d.blocks.size(); ++i)
    if (d.blocks[i].kind == Kind::Heading && !dropped[i]) v.push_back(i);
  return v;
}

void ChooseLevel(const Document& d, const std::vector<std::size_t>& heads, Plan& p) {
  int ones = 0, top = 7;
  for (std::size_t i : heads)
    ones += d.blocks[i].level == 1, top = std::min(top, d.blocks[i].level);
  p.titled = ones == 1 && d.blocks[heads[0]].level == 1;
  p.level = p.titled ? 2 : top;
}

// s without the blanks at its ends, the no-break ones of &nbsp; among them.
std::u32string Trimmed(std::u32string s) {
  auto blank = [](char32_t c) {
    return c == ' ' || c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x3000;
  };
  while (!s.empty() && blank(s.back())) s.pop_back();
  return s.substr(std::find_if_not(s.begin(), s.end(), blank) - s.begin());
}

// The text of a heading, or the alt text of the image it is made of.
std::u32string HeadingText(const Inlines& v, Context& cx) {
  std::u32string text = Trimmed(PlainText(v, cx));
  for (auto i = v.begin(); text.empty() && i != v.end(); ++i)
    text =
        i->kind == Span::Image ? Trimmed(PlainText(i->children, cx)) : HeadingText(i->children, cx);
  return text;
}

void AddEntries(const Document& d, const std::vector<std::size_t>& heads, std::u32string opening,
                Plan& p, Context& cx) {
  for (std::size_t i : heads) {
    const Block& h = d.blocks[i];
    const bool title = p.titled && h.level == 1;
    if (h.level != p.level && !title) continue;
    p.entries.push_back({title ? 0 : i, static_cast<int>(i), HeadingText(h.inlines, cx), h.line});
  }
  if (p.entries.empty() || p.entries[0].first == 0) return;
  p.entries.insert(p.entries.begin(), Entry{0, -1, std::move(opening), 1});
}

std::vector<std::u32string> WordsOf(std::u32string_view s) {
  std::vector<std::u32string> words;
  bool gap = true;
  for (char32_t c : s) {
    if (c != ' ' && gap) words.emplace_back();
    gap = c == ' ';
    if (!gap) words.back() += c;
  }
  return words;
}

// count words from the first given, without a comma, colon or semicolon
// that led on to the rest.
std::u32string FirstWords(const std::vector<std::u32string>& words, std::size_t from,
                          std::size_t count) {
  std::u32string s;
  for (std::size_t i = from; i < from + count; ++i) s += (s.empty() ? U"" : U" ") + words[i];
  if (from + count < words.size() && !s.empty() &&
      std::u32string_view(U",;:").find(s.back()) != std::u32string_view::npos)
    s.pop_back();
  return s;
}

// last without a first part up to a '-' that it shares with first, as the
// year of a date: "2016-05-05 to 04-20".
std::u32string Shortened(std::u32string_view first, std::u32string_view last) {
  std::size_t same = 0;
  while (same < first.size() && same < last.size() && first[same] == last[same]) ++same;
  const std::size_t dash = last.substr(0, same).find('-');
  if (dash == std::u32string_view::npos || dash + 1 == last.size()) return std::u32string(last);
  return std::u32string(last.substr(dash + 1));
}

// A group's title as "first to last": the words the two titles share once,
// then the rest of each when that fits, else the first word where they
// part, joined by ".." when " to " leaves too little room.
std::u32string RangeTitle(std::u32string_view first, std::u32string_view last, int room) {
  const std::vector<std::u32string> a = WordsOf(first), b = WordsOf(last);
  if (a.empty() || b.empty()) return CutTitle(std::u32string(first), room);
  std::size_t shared = 0;
  while (shared + 1 < a.size() && shared + 1 < b.size() && a[shared] == b[shared]) ++shared;
  const std::u32string common = FirstWords(a, 0, shared);
  auto title = [&](std::size_t na, std::size_t nb, std::u32string_view to) {
    const std::u32string from = FirstWords(a, shared, na);
    return common + (common.empty() ? U"" : U" ") + from + std::u32string(to) +
           Shortened(from, FirstWords(b, shared, nb));
  };
  for (const std::u32string& t : {title(a.size() - shared, b.size() - shared, U" to "),
                                  title(1, 1, U" to "), title(1, 1, U"..")})
    if (Columns(t) <= room) return t;
  return CutTitle(title(1, 1, U".."), room);
}

// The title of the entries [from, to) that share a menu entry: their titles
// joined while they fit what a menu of three columns shows of a title, else
// the range from the first to the last.
std::u32string GroupTitle(const std::vector<Entry>& entries, std::size_t from, std::size_t to,
                          int room) {
  if (to - from == 1) return CutTitle(entries[from].title, room);
  std::u32string joined;
  for (std::size_t i = from; i < to; ++i)
    joined += (joined.empty() ? U"" : U", ") + entries[i].title;
  if (Columns(joined) <= kThreeColumnChars) return joined;
  return RangeTitle(entries[from].title, entries[to - 1].title, kThreeColumnChars);
}

// Consecutive entries share a menu entry, as few to each as the menu allows.
void Group(Plan& p) {
  const std::size_t n = p.entries.size(), groups = std::min(n, kMostSections);
  const auto titleColumns = static_cast<std::size_t>(Columns(CutTitle(p.title, kTitleColumns)));
  const int room = static_cast<int>(SectionTitleRoom(titleColumns));
  p.sections.clear();
  for (std::size_t k = 0, e = 0; k < groups; ++k) {
    const std::size_t from = e;
    for (std::size_t i = 0; i < n / groups + (k < n % groups ? 1 : 0); ++i)
      p.entries[e++].section = k;
    p.sections.push_back(GroupTitle(p.entries, from, e, room));
  }
}

// The manual's title: the text of its first heading of any level that
// has one, else the file's name.
std::u32string TitleOf(const Document& d, const std::vector<std::size_t>& heads,
                       const std::string& name, Context& cx) {
  std::u32string title;
  ++cx.report.muted;
  for (auto i = heads.begin(); title.empty() && i != heads.end(); ++i)
    title = HeadingText(d.blocks[*i].inlines, cx);
  --cx.report.muted;
  return title.empty() ? Stem(name) : title;
}

Plan PlanOf(const Document& d, const std::vector<bool>& dropped, const std::string& name,
            Context& cx) {
  Plan p;
  const std::vector<std::size_t> heads = TopHeadings(d, dropped);
  p.title = TitleOf(d, heads, name, cx);
  if (heads.empty()) return p;
  if (p.title.empty()) p.title = U"Untitled";
  ChooseLevel(d, heads, p);
  // What comes before the first heading is titled by the file: the first
  // heading titles a section of its own.
  AddEntries(d, heads, Stem(name), p, cx);
  for (Entry& e : p.entries)
    if (e.title.empty()) e.title = p.title;
  Group(p);
  return p;
}

std::string Value(std::u32string_view s, int limit) {
  return Utf8Of(CutTitle(s, limit));
}

// The lines of s at most width columns each, at most count of them.
std::vector<std::u32string> Lines(std::u32string_view s, int width, std::size_t count) {
  std::vector<std::u32string> lines;
  while (!s.empty() && lines.size() + 1 < count && Columns(s) > width) {
    std::size_t cut = s.substr(0, static_cast<std::size_t>(width) + 1).rfind(' ');
    if (cut == std::u32string_view::npos || cut == 0) break;
    lines.emplace_back(s.substr(0, cut));
    s.remove_prefix(cut + 1);
  }
  if (!s.empty()) lines.push_back(CutTitle(s, width));
  return lines;
}

void Settings(const Plan& p, const std::string& name, Writer& w) {
  const int at = p.entries.empty() ? 1 : p.entries[0].line;
  const std::u32string file = BaseName(name);
  w.Directive("@# Made from " + Utf8Of(file) + " by tome-build", at);
  if (!p.title.empty()) w.Directive("@title " + Value(p.title, kTitleColumns), at);
  w.Directive("@margin " + std::to_string(kMargin), at);
  if (p.sections.size() >= 2) {
    for (const std::u32string& l : Lines(p.title, kHeadingColumns, 2))
      w.Directive("@heading " + Utf8Of(l), at);
    w.Directive("@heading Choose a section and press Enter", at);
  }
  for (const std::u32string& l : Lines(p.title, kInfoColumns, 3))
    w.Directive("@info " + Utf8Of(l), at);
  w.Directive("@info " + Value(U"Made from " + file + U" by tome-build", kInfoColumns), at);
}

std::string Escaped(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) c == '{' ? void(out += "{{") : AppendUtf8(out, c);
  return out;
}

// A heading's words as the headings below the sections show theirs.
Flow HeadingWords(std::u32string_view text, int line) {
  Flow f;
  for (char32_t c : text) {
    if (c == ' ' || f.empty()) f.push_back(Word{{}, line});
    if (c != ' ') f.back().chars.push_back({c, Style::Underline});
  }
  return f;
}

// A heading as its banner shows it: its links and footnotes numbered in
// the section, as the menu title cannot have them.
std::u32string Shown(const Entry& e, Context& cx) {
  if (e.heading < 0) return e.title;
  ++cx.report.muted;
  const auto& inlines = cx.doc.blocks[static_cast<std::size_t>(e.heading)].inlines;
  const std::u32string s = Trimmed(Joined(FlowOf(inlines, Style::Plain, cx)));
  --cx.report.muted;
  return s.empty() ? e.title : s;
}

// The built-in guide's section banner, white on blue between shadings; a
// heading cut in it follows in full.
void Banner(const Entry& e, Writer& w, Context& cx) {
  const std::u32string shown = Shown(e, cx);
  const std::u32string title = CutTitle(shown, kBannerColumns);
  std::string number = std::to_string(e.section + 1);
  number.insert(0, number.size() < 3 ? 3 - number.size() : 0, ' ');
  const std::string pad(static_cast<std::size_t>(kBannerColumns + 1 - Columns(title)), ' ');
  w.Painted("@paint 1F {a19}{xB0}{xB1}{xB2}{a1B}" + number + "{a1F}   " + Escaped(title) + pad +
                "{a19}{xB2}{xB1}{xB0}",
            e.line);
  w.Blank();
  if (title == shown) return;
  LayParagraph(HeadingWords(shown, e.line), w, cx);
  w.Blank();
}

// A section ends with a page break for print, as the built-in guide's do;
// a heading that shares its section keeps a blank line above its banner.
void StartEntry(const Plan& p, const Entry& e, bool first, Writer& w, Context& cx) {
  const bool starts = first || e.section != (&e - 1)->section;
  if (!first) LayRefs(w, cx);
  if (!starts) w.Blank();
  if (starts && !first) w.PageBreak();
  if (starts && p.sections.size() >= 2)
    w.Directive("@section " + Utf8Of(p.sections[e.section]), e.line);
  Banner(e, w, cx);
}

// The headings that their banners stand for.
std::vector<bool> Consumed(const Plan& p, std::size_t blocks) {
  std::vector<bool> consumed(blocks);
  for (const Entry& e : p.entries)
    if (e.heading >= 0) consumed[static_cast<std::size_t>(e.heading)] = true;
  return consumed;
}

bool ShowsText(const Inline& i) {
  if (i.kind == Span::Text) return i.text.find_first_not_of(" \t\r\n\f") != std::string::npos;
  if (i.kind == Span::Code || i.kind == Span::NoteRef) return true;
  return i.kind != Span::Image && std::any_of(i.children.begin(), i.children.end(), ShowsText);
}

// A paragraph of images and links of images only, as logos and badges.
bool ShowsOnlyImages(const Block& b) {
  return b.kind == Kind::Paragraph && std::none_of(b.inlines.begin(), b.inlines.end(), ShowsText);
}

// The file's opening block, where badges stand: its first block that is
// not a heading and, when that comes of HTML, every other block of the
// HTML head, up to the first Markdown block that is more than images (a
// <div> around Markdown badges holds them in the head). A file all of
// HTML has sections in it too: a heading after text ends the head.
std::vector<bool> Opening(const Document& d, const std::vector<bool>& dropped) {
  std::vector<bool> opening(d.blocks.size());
  std::size_t i = 0;
  while (i < d.blocks.size() && (d.blocks[i].kind == Kind::Heading || dropped[i])) ++i;
  if (i == d.blocks.size()) return opening;
  const bool head = d.blocks[i].html;
  bool text = false;
  do {
    const bool heading = d.blocks[i].kind == Kind::Heading;
    if (heading && text) break;
    opening[i] = !heading;
    text = text || (!heading && !dropped[i] && !ShowsOnlyImages(d.blocks[i]));
  } while (head && ++i < d.blocks.size() && (d.blocks[i].html || ShowsOnlyImages(d.blocks[i])));
  return opening;
}

}  // namespace

std::vector<OutLine> LayDocument(const Document& d, const std::string& name, Context& cx) {
  const std::vector<bool> dropped = ContentsBlocks(d);
  const Plan p = PlanOf(d, dropped, name, cx);
  Writer w;
  Settings(p, name, w);
  const std::vector<bool> consumed = Consumed(p, d.blocks.size());
  const std::vector<bool> opening = Opening(d, dropped);
  std::size_t next = 0;
  for (std::size_t i = 0; i < d.blocks.size(); ++i) {
    for (; next < p.entries.size() && p.entries[next].first == i; ++next)
      StartEntry(p, p.entries[next], next == 0, w, cx);
    if (consumed[i] || dropped[i]) continue;
    // The links of what a heading ends, of any level, are listed before it.
    if (d.blocks[i].kind == Kind::Heading) LayRefs(w, cx);
    w.Blank();
    cx.opening = opening[i];
    LayBlock(d.blocks[i], w, cx);
    cx.opening = false;
  }
  LayRefs(w, cx);
  return std::move(w.lines);
}

}  // namespace tome::md
