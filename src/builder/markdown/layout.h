// The pieces of the Markdown layout: characters, the words of a paragraph,
// the lines of the source being written and the numbered references of a
// section. Internal to the markdown*.cpp files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "builder/manual.h"
#include "builder/markdown/tree.h"
#include "platform/utf8.h"

namespace tome::md {

constexpr int kWrapColumns = 74;  // the screen less the margin of 2 and a blank each side
constexpr int kMargin = 2;

enum class Style : std::uint8_t { Plain, Bold, Italic, Underline };

struct Char {
  char32_t c;
  Style style;
};

// What a paragraph is made of: words, set one blank apart and never
// broken, and breaks (no characters) that end a line.
struct Word {
  std::vector<Char> chars;
  int line = 0;
  bool isBreak = false;
};
using Flow = std::vector<Word>;

// What the conversion says about the Markdown file, sorted by line once done.
struct Report {
  bool strict = false;
  int muted = 0;           // above 0 while text already told of is read again
  std::size_t mapped = 0;  // characters dropped or replaced here, not by the builder
  std::vector<Diagnostic> warnings, errors;
  std::map<int, std::u32string> unknown;  // characters shown as '?', by line
  std::map<int, std::u32string> dropped;  // characters left out, by line
  std::map<int, std::u32string> latin;    // characters written in Latin letters, by line
  void Warn(int line, std::string message);
  void Finish();
};

// A Markdown character as the source is to hold it: itself when the builder
// stores it (perhaps in its nearest form), a plain stand-in, or nothing when
// it is dropped; '?' when it has no form. What is dropped or shown as '?' is
// noted in the report.
std::u32string SourceChars(char32_t c, int line, Report& r);

// The columns a character that SourceChars gave takes once stored.
int Columns(char32_t c);
int Columns(const Word& w);
int Columns(std::u32string_view s);
// The bytes a word takes in a line, where emphasis codes count as the
// format's 255 do: its characters and the codes around its styled runs.
int StoredSize(const Word& w);
// The bytes of c after a character of style run.
int StoredSize(const Char& c, Style run);

std::u32string Utf32(std::string_view utf8);
// The characters of Markdown text for SourceChars, composed, and with the
// runs that code page 437 cannot show written in Latin letters (Сковорода
// as Skovoroda), noted in the report; with --strict they stay, to be refused.
std::u32string ReadableChars(std::string_view utf8, int line, Report& r);

// The links and footnotes under a heading, numbered in order of first use.
struct Ref {
  std::string url;  // empty for a footnote
  int note = 0;
  int line = 0;
};
struct Refs {
  std::vector<Ref> list;
  // The numbers given, by url and note: a section may hold many thousands.
  std::map<std::pair<std::string, int>, int> numbers;
  int Number(const Ref& r);  // 1-based, the same for the same target
};

// What every part of the layout works with.
struct Context {
  Report& report;
  const Document& doc;
  Refs refs = {};
  bool inItem = false;   // directly inside a list item
  bool opening = false;  // in the file's opening block, or its HTML head, where badges stand
};

// One line of the source: characters with their styles, written with markup,
// escapes and a guard that keeps its start from being read as anything but
// text.
class SourceLine {
 public:
  void Add(char32_t c, Style s = Style::Plain);
  void Add(std::u32string_view s, Style st = Style::Plain);
  void Add(const Word& w);
  int columns() const { return columns_; }
  // The text line; false for guard lets a screen-only note through.
  std::string Finish(bool guard = true);

 private:
  void Put(char32_t c, Style s);
  void Write(char32_t c);
  void Switch(Style s);
  std::string text_;
  std::string head_;  // the first stored bytes
  Style style_ = Style::Plain;
  int columns_ = 0;
  int blanks_ = 0;  // blanks not yet written: none ends a line
};

// The lines of the document with the Markdown line each comes from, and the
// prefixes of the quotes and list items they stand in.
struct OutLine {
  std::string text;
  int line = 0;
};

class Writer {
 public:
  // A prefix for the first line after it and one of the same width after
  // that; none past a depth that would leave too little room.
  void Push(std::u32string first, std::u32string rest);
  void Pop();
  void Blank();  // a blank line before the next line, unless one stands there
  SourceLine Start();
  void Put(SourceLine& l, int line);
  void Note(std::u32string_view text, int line);  // a screen-only line
  void Directive(std::string text, int line);
  void Painted(std::string text, int line);  // a line of the text, drawn in colour
  void PageBreak();                          // a new page in print, where a blank was due
  int Room() const;                          // columns for text after the prefix
  int Most() const;                          // bytes the format holds after the prefix
  std::vector<OutLine> lines;

 private:
  struct Frame {
    std::u32string first, rest;
    bool used = false;
  };
  std::u32string Prefix(bool forBlank) const;
  void Emit(std::string text, int line);
  std::vector<Frame> frames_;
  std::optional<std::u32string> blank_;
  bool fresh_ = true;  // no text written yet
};

// Greedy wrapping at width; a word that takes more than most bytes is cut,
// with a warning.
struct Lined {
  Flow words;
  int line = 0;
};
std::vector<Lined> Wrap(const Flow& f, int width, int most, Report& r);

// Words of inline content, the base style under the emphasis; links and
// footnote references take their numbers from the context.
Flow FlowOf(const Inlines& v, Style base, Context& cx);
// The characters of inline content without images or numbers, for titles.
std::u32string PlainText(const Inlines& v, Context& cx);
// The characters of the words one blank apart, without styles or breaks.
std::u32string Joined(const Flow& f);

// A block and a run of blocks, separated by blank lines unless tight.
void LayBlock(const Block& b, Writer& w, Context& cx);
void LayBlocks(const std::vector<Block>& v, Writer& w, Context& cx, bool tight);
void LayParagraph(const Flow& f, Writer& w, Context& cx);
void LayTable(const Block& b, Writer& w, Context& cx);
// The numbered links and footnotes so far, which then start afresh.
void LayRefs(Writer& w, Context& cx);

// html without the tags that open past a depth of most, nor their end tags.
std::string Shallow(std::string_view html, int most);
// One tag of HTML, as ParseTag reads it.
struct Tag {
  std::string name;  // lower case; "!--" for a comment
  bool closing = false;
  std::string attrs;
  std::string Attr(std::string_view key) const;
};
bool ParseTag(std::string_view s, Tag& t);
bool IsElement(std::string_view name);    // an element of HTML, by its lower-case name
std::string Lowered(std::string_view s);  // ASCII letters

// Whether x is one of the entries of set.
template <typename T, std::size_t N, typename U>
bool Among(const T (&set)[N], const U& x) {
  return std::find(std::begin(set), std::end(set), x) != std::end(set);
}

// A badge: an image served by a CI or badge service.
bool IsBadgeUrl(std::string_view url);

// The top-level blocks that are a table of contents, with the heading
// above one when nothing else stands under it.
std::vector<bool> ContentsBlocks(const Document& d);

// The whole conversion: source lines from the document.
std::vector<OutLine> LayDocument(const Document& d, const std::string& name, Context& cx);

}  // namespace tome::md
