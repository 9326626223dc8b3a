// The one file that knows cmark-gfm: its tree becomes a md::Document.
#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "builder/markdown/tree.h"

namespace tome::md {

namespace {

// Lets a unique_ptr release the parser on every way out of ParseMarkdown; the tree it hands over
// is owned apart, through NodeFree.
struct ParserFree {
  void operator()(cmark_parser* p) const { cmark_parser_free(p); }
};
struct NodeFree {
  void operator()(cmark_node* n) const { cmark_node_free(n); }
};

constexpr const char* kExtensions[] = {"table", "strikethrough", "autolink", "tasklist"};
constexpr int kOptions = CMARK_OPT_FOOTNOTES | CMARK_OPT_VALIDATE_UTF8;

// Extensions get their node types when they register, so these are no compile-time constants and
// cannot be case labels; the type string is compared instead.
bool Is(cmark_node* n, const char* type) {
  return std::strcmp(cmark_node_get_type_string(n), type) == 0;
}

// cmark gives null for a node that has no literal, and a std::string must not be built from null.
std::string Literal(cmark_node* n) {
  const char* s = cmark_node_get_literal(n);
  return s ? s : "";
}

std::string Url(cmark_node* n) {
  const char* s = cmark_node_get_url(n);
  return s ? s : "";
}

// Inline positions are unreliable across lines in cmark-gfm, so lines are
// counted from the block's first line by the breaks between them.
struct LineCount {
  // The line of the next inline to be converted. One LineCount is shared by the whole walk of a
  // block, nested inlines included.
  int line;
  int depth = 0;
};

Inlines InlinesOf(cmark_node* parent, LineCount& at);

// The text of everything under n, walked without recursion.
Inline FlatInline(cmark_node* n, LineCount& at) {
  Inline flat{Span::Text, "", 0, at.line, {}};
  cmark_iter* it = cmark_iter_new(n);
  for (cmark_event_type e; (e = cmark_iter_next(it)) != CMARK_EVENT_DONE;) {
    cmark_node* c = cmark_iter_get_node(it);
    // The iterator reports a node with children both on entering and on leaving; taking just the
    // entry adds each text once.
    if (e != CMARK_EVENT_ENTER) continue;
    // Breaks carry no literal, so without this blank the words on either side would run together.
    const bool space = cmark_node_get_type(c) == CMARK_NODE_SOFTBREAK ||
                       cmark_node_get_type(c) == CMARK_NODE_LINEBREAK;
    flat.text += space ? " " : Literal(c);
  }
  cmark_iter_free(it);
  return flat;
}

struct SpanKind {
  cmark_node_type type;
  Span span;
};
constexpr SpanKind kSpans[] = {{CMARK_NODE_TEXT, Span::Text},
                               {CMARK_NODE_CODE, Span::Code},
                               {CMARK_NODE_SOFTBREAK, Span::SoftBreak},
                               {CMARK_NODE_LINEBREAK, Span::LineBreak},
                               {CMARK_NODE_EMPH, Span::Emph},
                               {CMARK_NODE_STRONG, Span::Strong},
                               {CMARK_NODE_LINK, Span::Link},
                               {CMARK_NODE_IMAGE, Span::Image},
                               {CMARK_NODE_FOOTNOTE_REFERENCE, Span::NoteRef},
                               {CMARK_NODE_HTML_INLINE, Span::Html}};

Span SpanOf(cmark_node* n) {
  if (Is(n, "strikethrough")) return Span::Strike;
  const cmark_node_type t = cmark_node_get_type(n);
  for (const SpanKind& k : kSpans)
    if (k.type == t) return k.span;
  return Span::Text;
}

Inline InlineOf(cmark_node* n, LineCount& at) {
  // InlineOf and InlinesOf call each other, so nesting costs stack; from kMostDepth on, everything
  // under n becomes a single text span.
  if (at.depth >= kMostDepth) return FlatInline(n, at);
  Inline i{SpanOf(n), "", 0, at.line, {}};
  const bool linked = i.kind == Span::Link || i.kind == Span::Image;
  // For a link or an image the text is the address; the words it shows, or its alt text, come in
  // as children.
  i.text = linked ? Url(n) : Literal(n);
  // The literal of a note reference is read as a decimal number: "2" gives note 2 and an empty
  // text.
  if (i.kind == Span::NoteRef) i.note = std::atoi(i.text.c_str()), i.text.clear();
  if (i.kind == Span::SoftBreak || i.kind == Span::LineBreak) ++at.line;
  if (i.kind == Span::Html)
    at.line += static_cast<int>(std::count(i.text.begin(), i.text.end(), '\n'));
  ++at.depth;
  i.children = InlinesOf(n, at);
  --at.depth;
  return i;
}

// WithHtml runs on each list of siblings once its members are converted, as it matches a start tag
// with an end tag of the same list.
Inlines InlinesOf(cmark_node* parent, LineCount& at) {
  Inlines v;
  for (cmark_node* c = cmark_node_first_child(parent); c; c = cmark_node_next(c))
    v.push_back(InlineOf(c, at));
  return WithHtml(std::move(v));
}

Inlines InlinesFrom(cmark_node* n) {
  LineCount at{cmark_node_get_start_line(n)};
  return InlinesOf(n, at);
}

std::vector<Block> BlocksOf(cmark_node* parent, int depth = 0);
bool FillBlock(cmark_node* n, Block& b, int depth);

// An HTML block stands for the blocks its HTML gives, so that its headings
// are headings like any other.
void Add(cmark_node* n, std::vector<Block>& v, int depth) {
  if (cmark_node_get_type(n) == CMARK_NODE_HTML_BLOCK) {
    for (Block& h : ParseHtml(Literal(n), cmark_node_get_start_line(n)))
      h.html = true, v.push_back(std::move(h));
    return;
  }
  Block b;
  if (FillBlock(n, b, depth)) v.push_back(std::move(b));
}

bool Fenced(cmark_node* n) {
  int length = 0, offset = 0;
  char c = 0;
  return cmark_node_get_fenced(n, &length, &offset, &c) != 0;
}

std::vector<Align> Alignments(cmark_node* table) {
  const int n = cmark_gfm_extensions_get_table_columns(table);
  const std::uint8_t* a = cmark_gfm_extensions_get_table_alignments(table);
  std::vector<Align> v;
  for (int i = 0; i < n; ++i) {
    // The library has one byte for each column. The bytes 'l', 0, 'r' give Left, None, Right;
    // without an array every column is None.
    const char c = a ? static_cast<char>(a[i]) : 0;
    v.push_back(c == 'l'   ? Align::Left
                : c == 'c' ? Align::Centre
                : c == 'r' ? Align::Right
                           : Align::None);
  }
  return v;
}

void FillTable(cmark_node* n, Block& b) {
  b.kind = Kind::Table;
  b.align = Alignments(n);
  for (cmark_node* r = cmark_node_first_child(n); r; r = cmark_node_next(r)) {
    Row row{cmark_node_get_start_line(r), {}};
    for (cmark_node* c = cmark_node_first_child(r); c; c = cmark_node_next(c))
      row.cells.push_back(InlinesFrom(c));
    b.rows.push_back(std::move(row));
  }
}

void FillList(cmark_node* n, Block& b, int depth) {
  b.kind = Kind::List;
  b.ordered = cmark_node_get_list_type(n) == CMARK_ORDERED_LIST;
  b.tight = cmark_node_get_list_tight(n) != 0;
  b.start = cmark_node_get_list_start(n);
  b.delim = cmark_node_get_list_delim(n) == CMARK_PAREN_DELIM ? ')' : '.';
  // The list and the item each add a level, so a list inside an item lies two levels deeper than
  // the list around it.
  b.children = BlocksOf(n, depth + 1);
}

void FillItem(cmark_node* n, Block& b, int depth) {
  b.kind = Kind::Item;
  // 2 is a checked box and 1 an open one; an item without a box leaves b.task as it was.
  if (Is(n, "tasklist")) b.task = cmark_gfm_extensions_get_tasklist_item_checked(n) ? 2 : 1;
  b.children = BlocksOf(n, depth + 1);
}

// The mask keeps inlines out. A table passes as a leaf because FillTable takes its rows and cells
// along with it.
bool IsLeaf(cmark_node* n) {
  const cmark_node_type t = cmark_node_get_type(n);
  return t != CMARK_NODE_BLOCK_QUOTE && t != CMARK_NODE_LIST && t != CMARK_NODE_ITEM &&
         t != CMARK_NODE_FOOTNOTE_DEFINITION && (t & CMARK_NODE_TYPE_MASK) == CMARK_NODE_TYPE_BLOCK;
}

// The blocks under parent that hold no others, one after another.
std::vector<Block> FlatBlocks(cmark_node* parent) {
  std::vector<Block> v;
  cmark_iter* it = cmark_iter_new(parent);
  for (cmark_event_type e; (e = cmark_iter_next(it)) != CMARK_EVENT_DONE;) {
    cmark_node* c = cmark_iter_get_node(it);
    // Containers are passed over, but the walk goes on inside them: their leaves come in document
    // order, while the quotes and lists themselves are lost.
    if (e != CMARK_EVENT_ENTER || c == parent || !IsLeaf(c)) continue;
    Add(c, v, 0);
    // Going straight to the leaf's exit skips its inlines, or a table's rows and cells, which Add
    // has dealt with already.
    cmark_iter_reset(it, c, CMARK_EVENT_EXIT);
  }
  cmark_iter_free(it);
  return v;
}

// False for what is no block of the document (a footnote body, which
// ParseMarkdown collects apart).
bool FillBlock(cmark_node* n, Block& b, int depth) {
  b.line = cmark_node_get_start_line(n);
  switch (cmark_node_get_type(n)) {
    case CMARK_NODE_PARAGRAPH:
      // No kind is set here: a paragraph relies on the kind a new Block starts with.
      return b.inlines = InlinesFrom(n), true;
    case CMARK_NODE_HEADING:
      b.kind = Kind::Heading, b.level = cmark_node_get_heading_level(n);
      return b.inlines = InlinesFrom(n), true;
    case CMARK_NODE_CODE_BLOCK:
      return b.kind = Kind::Code, b.fenced = Fenced(n), b.literal = Literal(n), true;
    case CMARK_NODE_BLOCK_QUOTE:
      return b.kind = Kind::Quote, b.children = BlocksOf(n, depth + 1), true;
    case CMARK_NODE_LIST:
      return FillList(n, b, depth), true;
    case CMARK_NODE_ITEM:
      return FillItem(n, b, depth), true;
    case CMARK_NODE_THEMATIC_BREAK:
      return b.kind = Kind::Rule, true;
    case CMARK_NODE_FOOTNOTE_DEFINITION:
      return false;
    default:
      break;
  }
  if (Is(n, "table")) return FillTable(n, b), true;
  return false;
}

std::vector<Block> BlocksOf(cmark_node* parent, int depth) {
  if (depth >= kMostDepth) return FlatBlocks(parent);
  std::vector<Block> v;
  for (cmark_node* c = cmark_node_first_child(parent); c; c = cmark_node_next(c)) Add(c, v, depth);
  return v;
}

std::unique_ptr<cmark_parser, ParserFree> NewParser() {
  // This must come before the lookups below, which find registered extensions only; calling it
  // again does nothing.
  cmark_gfm_core_extensions_ensure_registered();
  std::unique_ptr<cmark_parser, ParserFree> p(cmark_parser_new(kOptions));
  for (const char* name : kExtensions)
    if (cmark_syntax_extension* e = cmark_find_syntax_extension(name))
      cmark_parser_attach_syntax_extension(p.get(), e);
  return p;
}

}  // namespace

Document ParseMarkdown(std::string_view text) {
  auto parser = NewParser();
  cmark_parser_feed(parser.get(), text.data(), text.size());
  std::unique_ptr<cmark_node, NodeFree> root(cmark_parser_finish(parser.get()));
  Document d;
  d.blocks = BlocksOf(root.get());
  // cmark-gfm puts the definitions that are referred to under the root in the order of their
  // numbers, so the body of note 1 is notes[0].
  for (cmark_node* c = cmark_node_first_child(root.get()); c; c = cmark_node_next(c))
    if (cmark_node_get_type(c) == CMARK_NODE_FOOTNOTE_DEFINITION) d.notes.push_back(BlocksOf(c));
  return d;
}

}  // namespace tome::md
