// Inline Markdown as words: emphasis on a style stack, code spans that are
// never broken and keep their backquotes, links and footnotes numbered,
// badges dropped, inline HTML reduced to what it shows.
#include <algorithm>

#include "builder/markdown/layout.h"

namespace tome::md {

namespace {

bool IsBlank(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// HTML elements that stand for a style while they are open.
struct StyleTag {
  std::string_view name;
  Style style;
};
// Headings take the Markdown headings' underline.
constexpr StyleTag kStyleTags[] = {
    {"b", Style::Bold},       {"strong", Style::Bold},  {"kbd", Style::Bold},
    {"summary", Style::Bold}, {"th", Style::Bold},      {"dt", Style::Bold},
    {"h1", Style::Underline}, {"h2", Style::Underline}, {"h3", Style::Underline},
    {"h4", Style::Underline}, {"h5", Style::Underline}, {"h6", Style::Underline},
    {"i", Style::Italic},     {"em", Style::Italic},    {"cite", Style::Italic},
    {"var", Style::Italic},   {"u", Style::Underline},  {"ins", Style::Underline}};

constexpr std::string_view kStrikeTags[] = {"s", "del", "strike"};
// Elements of code, which take a code span's backquotes.
constexpr std::string_view kCodeTags[] = {"code", "tt", "samp"};

// The backquotes around a code span, as Markdown writes one: more than any
// run of them inside, and a blank between when the code starts or ends with
// one. A code span in a saved file then reads as it does on the screen.
std::string Quoted(const std::string& code) {
  std::size_t longest = 0, run = 0;
  for (char c : code) longest = std::max(longest, run = c == '`' ? run + 1 : 0);
  const std::string fence(longest + 1, '`');
  const bool pad = !code.empty() && (code.front() == '`' || code.back() == '`');
  const std::string gap = pad ? " " : "";
  return fence + gap + code + gap + fence;
}

const StyleTag* FindStyleTag(std::string_view name) {
  for (const StyleTag& t : kStyleTags)
    if (t.name == name) return &t;
  return nullptr;
}

bool OnlyImages(const Inlines& v) {
  auto blank = [](const Inline& i) {
    return i.kind == Span::SoftBreak ||
           (i.kind == Span::Text && i.text.find_first_not_of(" \t") == std::string::npos);
  };
  bool image = false;
  for (const Inline& i : v) {
    if (blank(i)) continue;
    if (i.kind != Span::Image) return false;
    image = true;
  }
  return image;
}

bool AllBadges(const Inlines& v) {
  return std::all_of(v.begin(), v.end(),
                     [](const Inline& i) { return i.kind != Span::Image || IsBadgeUrl(i.text); });
}

// A link that shows its own address: an autolink, or text that is the URL.
bool ShowsItsUrl(const std::string& text, const std::string& url) {
  for (const char* scheme : {"", "mailto:", "http://", "https://"})
    if (scheme + text == url) return true;
  return false;
}

class FlowBuilder {
 public:
  FlowBuilder(Context& cx, Style base, bool plain) : cx_(cx), plain_(plain) {
    styles_.push_back(base);
  }
  void Add(const Inlines& v) {
    for (const Inline& i : v) One(i);
  }
  Flow Take() { return std::move(flow_); }

 private:
  void One(const Inline& i);
  void Styled(const Inlines& v, Style s, int line);
  void Text(std::string_view s, int line, bool keepBlanks = false);
  void Char(char32_t c, int line);
  void Glue(const std::string& s, int line);
  void Break(int line);
  void Link(const Inline& i);
  void ImageLink(const Inline& i);
  void Image(std::string_view url, const std::string& alt, int line);
  void Number(const Ref& r);
  void Html(const Inline& i);
  void HtmlOpen(const Tag& t, int line);
  void HtmlClose(const Tag& t, int line);

  Context& cx_;
  bool plain_;  // for titles: no images, numbers or HTML
  std::vector<Style> styles_;
  Flow flow_;
  bool spaced_ = true;  // the next character starts a word
  std::size_t written_ = 0;
  std::size_t broken_ = 0;               // written_ at the last break
  bool dropped_ = false;                 // a badge left out since the last break
  std::vector<std::string> htmlStyles_;  // the open HTML elements that pushed a style
  std::optional<Ref> htmlLink_;
  std::size_t htmlLinkFrom_ = 0;
};

void FlowBuilder::Char(char32_t c, int line) {
  const std::u32string stored = SourceChars(c, line, cx_.report);
  if (stored.empty()) return;
  if (spaced_ || flow_.empty() || flow_.back().isBreak) flow_.push_back(Word{{}, line});
  spaced_ = false;
  for (char32_t s : stored) flow_.back().chars.push_back({s, styles_.back()});
  ++written_;
}

// A line that held only badges leaves none behind.
void FlowBuilder::Break(int line) {
  if (!dropped_ || written_ > broken_) flow_.push_back(Word{{}, line, true});
  spaced_ = true, broken_ = written_, dropped_ = false;
}

void FlowBuilder::Text(std::string_view s, int line, bool keepBlanks) {
  for (char32_t c : ReadableChars(s, line, cx_.report)) {
    if (!IsBlank(c))
      Char(c, line);
    else if (keepBlanks)
      Char(' ', line);
    else
      spaced_ = true;
  }
}

void FlowBuilder::Glue(const std::string& s, int line) {
  styles_.push_back(Style::Plain);
  for (char c : s) Char(static_cast<unsigned char>(c), line);
  styles_.pop_back();
}

void FlowBuilder::Styled(const Inlines& v, Style s, int) {
  styles_.push_back(s);
  Add(v);
  styles_.pop_back();
}

void FlowBuilder::Number(const Ref& r) {
  if (!plain_) Glue("[" + std::to_string(cx_.refs.Number(r)) + "]", r.line);
}

void FlowBuilder::Image(std::string_view url, const std::string& alt, int line) {
  if (plain_) return;
  if (IsBadgeUrl(url)) return void(dropped_ = true);
  Text(alt.empty() ? "[image]" : "[image: " + alt + "]", line);
}

std::string AltText(const Inlines& v, Context& cx) {
  Report quiet;
  Context inner{quiet, cx.doc};
  return Utf8Of(PlainText(v, inner));
}

// The alt texts of a link's images, one blank apart.
std::string AltTexts(const Inlines& v, Context& cx) {
  std::string alt;
  for (const Inline& i : v)
    if (const std::string a = i.kind == Span::Image ? AltText(i.children, cx) : ""; !a.empty())
      alt += (alt.empty() ? "" : " ") + a;
  return alt;
}

// Badges stand in a file's opening block or point at their service; any
// other link made of images is the link its alt text says.
void FlowBuilder::ImageLink(const Inline& i) {
  if (cx_.opening || AllBadges(i.children) || IsBadgeUrl(i.text)) return void(dropped_ = true);
  const std::string alt = AltTexts(i.children, cx_);
  Text(alt.empty() ? "[image]" : alt, i.line);
  if (plain_ || i.text.empty() || i.text[0] == '#') return;
  if (!ShowsItsUrl(alt, i.text)) Number({i.text, 0, i.line});
}

void FlowBuilder::Link(const Inline& i) {
  if (OnlyImages(i.children)) return ImageLink(i);
  const std::size_t before = written_;
  Add(i.children);
  if (plain_ || i.text.empty() || i.text[0] == '#') return;
  if (written_ == before) return Text(i.text, i.line);
  if (!ShowsItsUrl(AltText(i.children, cx_), i.text)) Number({i.text, 0, i.line});
}

void FlowBuilder::One(const Inline& i) {
  switch (i.kind) {
    case Span::Text:
      return Text(i.text, i.line);
    case Span::Code:
      return Text(plain_ ? i.text : Quoted(i.text), i.line, true);
    case Span::SoftBreak:
      spaced_ = true;
      return;
    case Span::LineBreak:
      return plain_ ? void(spaced_ = true) : Break(i.line);
    case Span::Emph:
      return Styled(i.children, Style::Italic, i.line);
    case Span::Strong:
      return Styled(i.children, Style::Bold, i.line);
    case Span::Strike:
      return Text("~~", i.line), Add(i.children), Text("~~", i.line);
    case Span::Link:
      return Link(i);
    case Span::Image:
      return Image(i.text, AltText(i.children, cx_), i.line);
    case Span::NoteRef:
      return Number({"", i.note, i.line});
    case Span::Html:
      return Html(i);
  }
}

void FlowBuilder::HtmlOpen(const Tag& t, int line) {
  if (t.name == "br") return Break(line);
  if (t.name == "img") return Image(t.Attr("src"), t.Attr("alt"), line);
  if (Among(kStrikeTags, t.name)) return Text("~~", line);
  if (Among(kCodeTags, t.name)) return Char('`', line);
  if (t.name == "a" && !t.Attr("href").empty() && t.Attr("href")[0] != '#')
    return void((htmlLink_ = Ref{t.Attr("href"), 0, line}, htmlLinkFrom_ = written_));
  if (const StyleTag* s = FindStyleTag(t.name))
    styles_.push_back(s->style), htmlStyles_.push_back(t.name);
}

void FlowBuilder::HtmlClose(const Tag& t, int line) {
  if (Among(kStrikeTags, t.name)) return Text("~~", line);
  if (Among(kCodeTags, t.name)) return Char('`', line);
  if (t.name == "a" && htmlLink_) {
    if (written_ > htmlLinkFrom_) Number(*htmlLink_);
    return htmlLink_.reset();
  }
  if (htmlStyles_.empty() || htmlStyles_.back() != t.name) return;
  htmlStyles_.pop_back();
  styles_.pop_back();
}

void FlowBuilder::Html(const Inline& i) {
  Tag t;
  if (!ParseTag(i.text, t)) return;
  if (t.name[0] != '!' && t.name[0] != '?' && !IsElement(t.name)) return Text(i.text, i.line);
  if (plain_) return;
  if (t.closing) return HtmlClose(t, i.line);
  HtmlOpen(t, i.line);
}

}  // namespace

Flow FlowOf(const Inlines& v, Style base, Context& cx) {
  FlowBuilder b(cx, base, false);
  b.Add(v);
  return b.Take();
}

std::u32string PlainText(const Inlines& v, Context& cx) {
  FlowBuilder b(cx, Style::Plain, true);
  b.Add(v);
  return Joined(b.Take());
}

std::u32string Joined(const Flow& f) {
  std::u32string s;
  for (const Word& w : f) {
    if (!s.empty() && !w.chars.empty()) s += ' ';
    for (const Char& c : w.chars) s += c.c;
  }
  return s;
}

}  // namespace tome::md
