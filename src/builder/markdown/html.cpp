// The tags of inline HTML in Markdown read one at a time, entities decoded,
// and HTML kept shallow enough for its parser.
#include <algorithm>
#include <cctype>

#include "builder/markdown/layout.h"

namespace tome::md {

namespace {

// Splits inline HTML into single tags, reads their attributes and thins out deep nesting. ParseTag
// breaks one complete tag into a lower-case name, a closing flag and raw attribute text; Tag::Attr
// searches that text on demand and decodes entities only in the value it returns. Shallow walks a
// whole string, with TagEnd telling tags from text and ParseTag naming them, and counts the depth
// as it goes. ParseTag does not ask whether a name is known, so IsElement is a separate test.
// Nothing is kept between calls.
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
  // Numeric form: "#233" is read as decimal and "#xE9" as hexadecimal, both giving U+00E9.
  if (s.size() > 1 && s[0] == '#') {
    const bool hex = s[1] == 'x' || s[1] == 'X';
    const std::string digits(s.substr(hex ? 2 : 1));
    // Eight digits at most fit an unsigned long in either base, so strtoul cannot overflow.
    if (digits.empty() || digits.size() > 8) return 0;
    char* end = nullptr;
    const unsigned long v = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
    if (*end != 0) return 0;
    // Zero, surrogates and values past U+10FFFF become U+FFFD; a plain 0 would tell the caller
    // that this is no entity.
    return v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF) ? 0xFFFD : char32_t(v);
  }
  for (const Entity& e : kEntities)
    if (e.name == s) return e.c;
  return 0;
}

// s with its entities as the characters they stand for.
std::string DecodeEntities(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The semicolon may stand at most 10 bytes after the '&', enough for "&#x10FFFF;", where it is
    // 9 away. A lone '&' in running text therefore stays as it is.
    const std::size_t semi = s[i] == '&' ? s.find(';', i) : std::string_view::npos;
    const char32_t c = semi != std::string_view::npos && semi - i <= 10
                           ? EntityChar(s.substr(i + 1, semi - i - 1))
                           : 0;
    if (c == 0) {
      out += s[i];
      continue;
    }
    AppendUtf8(out, c);
    // The loop's own step then passes the semicolon. Decoded characters are not scanned again, so
    // "&amp;lt;" gives "&lt;" and not '<'.
    i = semi;
  }
  return out;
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
// IsElement searches by halves, so a name added out of order must fail the build rather than be
// missed.
static_assert(std::is_sorted(std::begin(kElements), std::end(kElements)));

// Elements that open no lasting level: those that hold nothing, and those
// that the next of their kind closes, often written without an end tag.
constexpr std::string_view kLevelless[] = {
    "area",  "base", "br", "col", "embed", "hr", "img", "input", "link", "meta",   "source",
    "track", "wbr",  "p",  "li",  "dt",    "dd", "tr",  "td",    "th",   "option", "optgroup"};

// The end of the markup that starts at s[i] == '<', past its '>'; npos when
// it is no tag.
std::size_t TagEnd(std::string_view s, std::size_t i) {
  if (s.substr(i, 4) == "<!--") {
    const std::size_t e = s.find("-->", i + 4);
    // A comment left open runs to the end of the text.
    return e == std::string_view::npos ? s.size() : e + 3;
  }
  Tag t;
  const std::size_t e = s.find('>', i);
  if (e == std::string_view::npos || !ParseTag(s.substr(i, e - i + 1), t))
    return std::string_view::npos;
  return e + 1;
}

}  // namespace

bool IsElement(std::string_view name) {
  return std::binary_search(std::begin(kElements), std::end(kElements), name);
}

// Works byte by byte and keeps the length, so an offset in the result is valid in s too; Tag::Attr
// depends on this.
std::string Lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool ParseTag(std::string_view s, Tag& t) {
  // Clears what an earlier tag left, as callers may reuse t.
  t = Tag{};
  if (s.size() < 3 || s[0] != '<' || s.back() != '>') return false;
  if (s.substr(0, 4) == "<!--") return t.name = "!--", true;
  // "<!DOCTYPE html>" gets the name "!" and no attributes.
  if (s[1] == '!' || s[1] == '?') return t.name = std::string(1, s[1]), true;
  std::size_t i = 1;
  t.closing = s[i] == '/';
  i += t.closing;
  const std::size_t from = i;
  while (i < s.size() && NameChar(s[i])) ++i;
  // A name must begin with a letter, so "<3>" and "< b>" are refused.
  if (i == from || !std::isalpha(static_cast<unsigned char>(s[from]))) return false;
  t.name = Lowered(s.substr(from, i - from));
  // The name stops at the final '>' at the latest, so this length cannot go below zero. For
  // "<br/>" the rest is "/", which the next line removes.
  std::string_view rest = s.substr(i, s.size() - 1 - i);
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  t.attrs = std::string(rest);
  return true;
}

std::string Tag::Attr(std::string_view key) const {
  // The search runs on a lowered copy while the value is cut from attrs, so its case survives. The
  // key itself must be given in lower case.
  const std::string lower = Lowered(attrs);
  for (std::size_t i = 0; (i = lower.find(key, i)) != std::string::npos; i += key.size()) {
    // Keeps "src" from matching inside "data-src"; the '=' test below likewise passes over
    // "srcset".
    const bool starts = i == 0 || !NameChar(lower[i - 1]);
    std::size_t j = i + key.size();
    while (j < attrs.size() && attrs[j] == ' ') ++j;
    if (!starts || j >= attrs.size() || attrs[j] != '=') continue;
    for (++j; j < attrs.size() && attrs[j] == ' ';) ++j;
    const char quote = j < attrs.size() && (attrs[j] == '"' || attrs[j] == '\'') ? attrs[j] : 0;
    const std::size_t b = j + (quote != 0);
    // An unquoted value ends at white space. A missing end gives npos, which the next line cuts
    // back to the end of attrs.
    const std::size_t e = quote ? attrs.find(quote, b) : attrs.find_first_of(" \t\n", b);
    return DecodeEntities(std::string_view(attrs).substr(b, std::min(e, attrs.size()) - b));
  }
  return "";
}

std::string Shallow(std::string_view html, int most) {
  std::string out;
  int depth = 0;
  for (std::size_t at = 0; at < html.size();) {
    const std::size_t end = html[at] == '<' ? TagEnd(html, at) : std::string_view::npos;
    if (end == std::string_view::npos) {
      // Searching from at + 1 steps over a '<' that starts no tag, so the loop always advances.
      const std::size_t stop = std::min(html.find('<', at + 1), html.size());
      out += html.substr(at, stop - at);
      at = stop;
      continue;
    }
    Tag t;
    ParseTag(html.substr(at, end - at), t);
    const bool opens = t.name[0] != '!' && t.name[0] != '?' && !Among(kLevelless, t.name);
    // Lowered before the test below, so an end tag is judged at the depth its start tag had. With
    // most 1, "<b><i>x</i></b>" becomes "<b>x</b>". Stopping at 0 keeps stray end tags from making
    // room for extra levels.
    if (opens && t.closing) depth = std::max(depth - 1, 0);
    if (!opens || depth < most) out += html.substr(at, end - at);
    // Dropped tags count as well, so that their end tags are dropped with them.
    if (opens && !t.closing) ++depth;
    at = end;
  }
  return out;
}

}  // namespace tome::md
