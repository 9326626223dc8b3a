// A Markdown document as the layout reads it: blocks and inlines with the
// Markdown line each starts on. Only cmark.cpp and gumbo.cpp know the
// parsers that fill it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tome::md {

// Nesting deeper than this is flattened by both parsers, so that no walk of
// the tree, there or in the layout, recurses deeply.
constexpr int kMostDepth = 48;

enum class Span {
  Text,
  Code,
  SoftBreak,
  LineBreak,
  Emph,
  Strong,
  Strike,
  Link,
  Image,
  NoteRef,
  Html
};

struct Inline {
  Span kind = Span::Text;
  std::string text;  // Text, Code, Html: the literal; Link, Image: the URL
  int note = 0;      // NoteRef: the footnote, 1-based into Document::notes
  int line = 0;
  std::vector<Inline> children;  // Emph, Strong, Strike, Link, Image
};
using Inlines = std::vector<Inline>;

enum class Align : char { None, Left, Centre, Right };

struct Row {
  int line = 0;
  std::vector<Inlines> cells;
};

enum class Kind { Paragraph, Heading, Code, Quote, List, Item, Rule, Table };

struct Block {
  Kind kind = Kind::Paragraph;
  int line = 0;
  int level = 0;                // Heading: 1 to 6
  bool ordered = false;         // List
  bool tight = true;            // List
  int start = 1;                // List: the first number
  char delim = '.';             // List: '.' or ')'
  int task = 0;                 // Item: 0 none, 1 open, 2 done
  bool fenced = false;          // Code: its text starts on the next line
  std::string literal;          // Code
  Inlines inlines;              // Paragraph, Heading
  std::vector<Block> children;  // Quote, List, Item
  std::vector<Align> align;     // Table: one per column
  std::vector<Row> rows;        // Table: the header row first
  bool header = true;           // Table: it has a header row
  bool html = false;            // read from an HTML block of the Markdown
};

struct Document {
  std::vector<Block> blocks;
  std::vector<std::vector<Block>> notes;  // footnote bodies, in order of first reference
};

// GitHub-flavoured Markdown: tables, strikethrough, task lists, autolinks,
// footnotes; no smart punctuation. Invalid UTF-8 becomes U+FFFD.
Document ParseMarkdown(std::string_view text);

// An HTML fragment as a browser reads it, as the blocks that the same
// structure in Markdown gives; line is the Markdown line it starts on.
std::vector<Block> ParseHtml(std::string_view html, int line);
// The inline HTML among v read so too, where its elements close among plain
// text; where Markdown spans stand inside one, its tags are left as they are.
Inlines WithHtml(Inlines v);

}  // namespace tome::md
