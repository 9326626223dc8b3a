// HTML in Markdown reduced to its text: tags read for the few that show
// something, entities decoded, an HTML block cut into paragraphs at its
// block elements; comments, scripts and styles dropped.
#include <algorithm>
#include <cctype>

#include "builder/markdown/layout.h"

namespace tome::md {

namespace {

bool NameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':';
}

struct Entity {
  std::string_view name;
  char32_t c;
};
constexpr Entity kEntities[] = {
    {"amp", '&'},      {"lt", '<'},        {"gt", '>'},       {"quot", '"'},      {"apos", '\''},
    {"nbsp", 0xA0},    {"copy", 0xA9},     {"reg", 0xAE},     {"trade", 0x2122},  {"mdash", 0x2014},
    {"ndash", 0x2013}, {"hellip", 0x2026}, {"laquo", 0xAB},   {"raquo", 0xBB},    {"ldquo", 0x201C},
    {"rdquo", 0x201D}, {"lsquo", 0x2018},  {"rsquo", 0x2019}, {"bull", 0x2022},   {"middot", 0xB7},
    {"times", 0xD7},   {"deg", 0xB0},      {"rarr", 0x2192},  {"larr", 0x2190},   {"uarr", 0x2191},
    {"darr", 0x2193},  {"emsp", 0x2003},   {"ensp", 0x2002},  {"thinsp", 0x2009}, {"zwj", 0x200D},
    {"zwnj", 0x200C},  {"shy", 0xAD}};

// The character of the entity in s (after its '&', up to its ';'), or 0.
char32_t EntityChar(std::string_view s) {
  if (s.size() > 1 && s[0] == '#') {
    const bool hex = s[1] == 'x' || s[1] == 'X';
    const std::string digits(s.substr(hex ? 2 : 1));
    if (digits.empty() || digits.size() > 8) return 0;
    char* end = nullptr;
    const unsigned long v = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
    if (*end != 0) return 0;
    return v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF) ? 0xFFFD : char32_t(v);
  }
  for (const Entity& e : kEntities)
    if (e.name == s) return e.c;
  return 0;
}

// The elements of HTML; a tag of any other name is text that looks like one,
// such as "<G>lobal".
constexpr std::string_view kElements[] = {
    "a",       "abbr",     "address",    "area",       "article",  "aside",    "audio",  "b",
    "bdi",     "bdo",      "big",        "blockquote", "body",     "br",       "button", "canvas",
    "caption", "center",   "cite",       "code",       "col",      "colgroup", "data",   "dd",
    "del",     "details",  "dfn",        "dialog",     "div",      "dl",       "dt",     "em",
    "embed",   "fieldset", "figcaption", "figure",     "font",     "footer",   "form",   "h1",
    "h2",      "h3",       "h4",         "h5",         "h6",       "head",     "header", "hr",
    "html",    "i",        "iframe",     "img",        "input",    "ins",      "kbd",    "label",
    "legend",  "li",       "link",       "main",       "map",      "mark",     "meta",   "meter",
    "nav",     "noscript", "object",     "ol",         "optgroup", "option",   "output", "p",
    "param",   "picture",  "pre",        "progress",   "q",        "rp",       "rt",     "ruby",
    "s",       "samp",     "script",     "section",    "select",   "small",    "source", "span",
    "strike",  "strong",   "style",      "sub",        "summary",  "sup",      "svg",    "table",
    "tbody",   "td",       "template",   "textarea",   "tfoot",    "th",       "thead",  "time",
    "title",   "tr",       "track",      "tt",         "u",        "ul",       "var",    "video",
    "wbr"};
static_assert(std::is_sorted(std::begin(kElements), std::end(kElements)));

// Elements that end a paragraph of an HTML block, before or after them.
constexpr std::string_view kBlockTags[] = {
    "p",   "div", "h1",     "h2",         "h3",      "h4",     "h5",      "h6",      "ul",
    "ol",  "li",  "table",  "thead",      "tbody",   "tr",     "details", "summary", "blockquote",
    "pre", "hr",  "center", "section",    "article", "header", "footer",  "nav",     "dl",
    "dt",  "dd",  "figure", "figcaption", "main",    "aside",  "picture"};
constexpr std::string_view kHiddenTags[] = {"script", "style", "template", "title"};

template <std::size_t N>
bool In(const std::string_view (&set)[N], std::string_view name) {
  return std::find(std::begin(set), std::end(set), name) != std::end(set);
}

// The end of the markup that starts at s[i] == '<', past its '>'; npos when
// it is no tag.
std::size_t TagEnd(std::string_view s, std::size_t i) {
  if (s.substr(i, 4) == "<!--") {
    const std::size_t e = s.find("-->", i + 4);
    return e == std::string_view::npos ? s.size() : e + 3;
  }
  Tag t;
  const std::size_t e = s.find('>', i);
  if (e == std::string_view::npos || !ParseTag(s.substr(i, e - i + 1), t))
    return std::string_view::npos;
  return e + 1;
}

class HtmlReader {
 public:
  HtmlReader(std::string_view html, int line) : html_(html), lower_(Lowered(html)), line_(line) {}
  std::vector<Inlines> Read();

 private:
  void OnTag(std::string_view markup);
  void OnText(std::string_view text);
  void Split() {
    if (!paragraphs_.back().empty()) paragraphs_.emplace_back();
  }
  void Add(Span kind, std::string text) {
    paragraphs_.back().push_back({kind, std::move(text), 0, line_, {}});
  }
  void Skip(std::string_view markup);
  bool TakeTag();

  std::string_view html_;
  std::string lower_;  // html_ in lower case, where end tags are looked for
  std::size_t at_ = 0;
  int line_;
  std::vector<Inlines> paragraphs_{1};
};

void HtmlReader::OnText(std::string_view text) {
  for (std::size_t from = 0; from < text.size();) {
    std::size_t lf = std::min(text.find('\n', from), text.size());
    Add(Span::Text, DecodeEntities(text.substr(from, lf - from)));
    if (lf < text.size()) ++line_, Add(Span::SoftBreak, "");
    from = lf + 1;
  }
}

// What lies up to the element's end tag is not shown.
void HtmlReader::Skip(std::string_view markup) {
  Tag t;
  ParseTag(markup, t);
  const std::string close = "</" + t.name;
  std::size_t e = lower_.find(close, at_);
  e = e == std::string::npos ? html_.size() : html_.find('>', e);
  e = e == std::string::npos ? html_.size() : e + 1;
  line_ += static_cast<int>(std::count(html_.begin() + at_, html_.begin() + e, '\n'));
  at_ = e;
}

void HtmlReader::OnTag(std::string_view markup) {
  Tag t;
  ParseTag(markup, t);
  if (t.name[0] == '!' || t.name[0] == '?') return;
  if (!IsElement(t.name)) return Add(Span::Text, std::string(markup));
  if (!t.closing && In(kHiddenTags, t.name)) return Skip(markup);
  const bool block = In(kBlockTags, t.name);
  if (block && !t.closing) Split();
  Add(Span::Html, std::string(markup));
  if (t.name == "li" && !t.closing) Add(Span::Text, "\u2022 ");
  if (block && t.closing) Split();
}

// The markup at at_, taken; false when the '<' there starts none.
bool HtmlReader::TakeTag() {
  const std::size_t end = TagEnd(html_, at_);
  if (end == std::string_view::npos) return false;
  const std::string_view markup = html_.substr(at_, end - at_);
  at_ = end;
  OnTag(markup);
  line_ += static_cast<int>(std::count(markup.begin(), markup.end(), '\n'));
  return true;
}

std::vector<Inlines> HtmlReader::Read() {
  while (at_ < html_.size()) {
    if (html_[at_] == '<' && TakeTag()) continue;
    const std::size_t stop = std::min(html_.find('<', at_ + 1), html_.size());
    OnText(html_.substr(at_, stop - at_));
    at_ = stop;
  }
  return std::move(paragraphs_);
}

}  // namespace

bool IsElement(std::string_view name) {
  return std::binary_search(std::begin(kElements), std::end(kElements), name);
}

std::string Lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool ParseTag(std::string_view s, Tag& t) {
  t = Tag{};
  if (s.size() < 3 || s[0] != '<' || s.back() != '>') return false;
  if (s.substr(0, 4) == "<!--") return t.name = "!--", true;
  if (s[1] == '!' || s[1] == '?') return t.name = std::string(1, s[1]), true;
  std::size_t i = 1;
  t.closing = s[i] == '/';
  i += t.closing;
  const std::size_t from = i;
  while (i < s.size() && NameChar(s[i])) ++i;
  if (i == from || !std::isalpha(static_cast<unsigned char>(s[from]))) return false;
  t.name = Lowered(s.substr(from, i - from));
  std::string_view rest = s.substr(i, s.size() - 1 - i);
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  t.attrs = std::string(rest);
  return true;
}

std::string Tag::Attr(std::string_view key) const {
  const std::string lower = Lowered(attrs);
  for (std::size_t i = 0; (i = lower.find(key, i)) != std::string::npos; i += key.size()) {
    const bool starts = i == 0 || !NameChar(lower[i - 1]);
    std::size_t j = i + key.size();
    while (j < attrs.size() && attrs[j] == ' ') ++j;
    if (!starts || j >= attrs.size() || attrs[j] != '=') continue;
    for (++j; j < attrs.size() && attrs[j] == ' ';) ++j;
    const char quote = j < attrs.size() && (attrs[j] == '"' || attrs[j] == '\'') ? attrs[j] : 0;
    const std::size_t b = j + (quote != 0);
    const std::size_t e = quote ? attrs.find(quote, b) : attrs.find_first_of(" \t\n", b);
    return DecodeEntities(std::string_view(attrs).substr(b, std::min(e, attrs.size()) - b));
  }
  return "";
}

std::string DecodeEntities(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::size_t semi = s[i] == '&' ? s.find(';', i) : std::string_view::npos;
    const char32_t c = semi != std::string_view::npos && semi - i <= 10
                           ? EntityChar(s.substr(i + 1, semi - i - 1))
                           : 0;
    if (c == 0) {
      out += s[i];
      continue;
    }
    AppendUtf8(out, c);
    i = semi;
  }
  return out;
}

std::vector<Inlines> HtmlParagraphs(const std::string& html, int line) {
  return HtmlReader(html, line).Read();
}

}  // namespace tome::md
