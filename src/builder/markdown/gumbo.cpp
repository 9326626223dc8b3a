// The one file that knows gumbo: an HTML fragment of a Markdown file, read
// as a browser reads it, becomes the blocks and inlines that Markdown of the
// same structure gives, so that the layout draws both alike.
#include <gumbo.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "builder/markdown/layout.h"

namespace tome::md {

namespace {

// Tags opened deeper are left out before parsing: the parser's time and
// memory grow with the square of the nesting.
constexpr int kMostTagDepth = 256;
// BlockOf works out a heading's level by subtracting tags, which holds only while the six heading
// tags follow one another in gumbo's enum.
static_assert(GUMBO_TAG_H6 - GUMBO_TAG_H1 == 5);
constexpr long kMostStart = 999999999;  // as Markdown's nine digits
// RowOf adds an empty cell for each further column spanned, so this also bounds how many cells one
// attribute can create.
constexpr long kMostSpan = 64;          // columns a cell spans

// What BlockOf does with a node. Inline is also the answer for text and for every tag that kRoles
// does not list.
enum class Role {
  Inline,
  Hidden,     // shows nothing
  Container,  // its blocks stand among its parent's
  Bold,       // a bold paragraph
  Heading,
  List,
  Item,
  Pre,
  Rule,
  Quote,
  Table
};

struct TagRole {
  GumboTag tag;
  Role role;
};
// Table rows and cells are left out on purpose of the lookup: TableOf and RowOf find them by tag,
// and anywhere else they count as Inline.
constexpr TagRole kRoles[] = {{GUMBO_TAG_SCRIPT, Role::Hidden},
                              {GUMBO_TAG_STYLE, Role::Hidden},
                              {GUMBO_TAG_TEMPLATE, Role::Hidden},
                              {GUMBO_TAG_TITLE, Role::Hidden},
                              {GUMBO_TAG_HEAD, Role::Hidden},
                              {GUMBO_TAG_IFRAME, Role::Hidden},
                              {GUMBO_TAG_NOSCRIPT, Role::Hidden},
                              {GUMBO_TAG_HTML, Role::Container},
                              {GUMBO_TAG_BODY, Role::Container},
                              {GUMBO_TAG_P, Role::Container},
                              {GUMBO_TAG_DIV, Role::Container},
                              {GUMBO_TAG_CENTER, Role::Container},
                              {GUMBO_TAG_SECTION, Role::Container},
                              {GUMBO_TAG_ARTICLE, Role::Container},
                              {GUMBO_TAG_HEADER, Role::Container},
                              {GUMBO_TAG_FOOTER, Role::Container},
                              {GUMBO_TAG_NAV, Role::Container},
                              {GUMBO_TAG_MAIN, Role::Container},
                              {GUMBO_TAG_ASIDE, Role::Container},
                              {GUMBO_TAG_FIGURE, Role::Container},
                              {GUMBO_TAG_FIGCAPTION, Role::Container},
                              {GUMBO_TAG_ADDRESS, Role::Container},
                              {GUMBO_TAG_DETAILS, Role::Container},
                              {GUMBO_TAG_DL, Role::Container},
                              {GUMBO_TAG_DD, Role::Container},
                              {GUMBO_TAG_FORM, Role::Container},
                              {GUMBO_TAG_FIELDSET, Role::Container},
                              {GUMBO_TAG_HGROUP, Role::Container},
                              {GUMBO_TAG_SUMMARY, Role::Bold},
                              {GUMBO_TAG_DT, Role::Bold},
                              {GUMBO_TAG_CAPTION, Role::Bold},
                              {GUMBO_TAG_LEGEND, Role::Bold},
                              {GUMBO_TAG_H1, Role::Heading},
                              {GUMBO_TAG_H2, Role::Heading},
                              {GUMBO_TAG_H3, Role::Heading},
                              {GUMBO_TAG_H4, Role::Heading},
                              {GUMBO_TAG_H5, Role::Heading},
                              {GUMBO_TAG_H6, Role::Heading},
                              {GUMBO_TAG_UL, Role::List},
                              {GUMBO_TAG_OL, Role::List},
                              {GUMBO_TAG_MENU, Role::List},
                              {GUMBO_TAG_DIR, Role::List},
                              {GUMBO_TAG_LI, Role::Item},
                              {GUMBO_TAG_PRE, Role::Pre},
                              {GUMBO_TAG_LISTING, Role::Pre},
                              {GUMBO_TAG_XMP, Role::Pre},
                              {GUMBO_TAG_PLAINTEXT, Role::Pre},
                              {GUMBO_TAG_HR, Role::Rule},
                              {GUMBO_TAG_BLOCKQUOTE, Role::Quote},
                              {GUMBO_TAG_TABLE, Role::Table}};

struct TagSpan {
  GumboTag tag;
  Span span;
};
// Inline elements that are a span of Markdown.
constexpr TagSpan kSpans[] = {{GUMBO_TAG_B, Span::Strong},     {GUMBO_TAG_STRONG, Span::Strong},
                              {GUMBO_TAG_I, Span::Emph},       {GUMBO_TAG_EM, Span::Emph},
                              {GUMBO_TAG_CITE, Span::Emph},    {GUMBO_TAG_VAR, Span::Emph},
                              {GUMBO_TAG_DFN, Span::Emph},     {GUMBO_TAG_S, Span::Strike},
                              {GUMBO_TAG_DEL, Span::Strike},   {GUMBO_TAG_STRIKE, Span::Strike},
                              {GUMBO_TAG_CODE, Span::Code},    {GUMBO_TAG_KBD, Span::Strong},
                              {GUMBO_TAG_TT, Span::Code},      {GUMBO_TAG_SAMP, Span::Code},
                              {GUMBO_TAG_BR, Span::LineBreak}, {GUMBO_TAG_A, Span::Link},
                              {GUMBO_TAG_IMG, Span::Image}};

// Underlining has no Markdown span: the flow's HTML styles give it.
constexpr GumboTag kUnderlined[] = {GUMBO_TAG_U, GUMBO_TAG_INS};

// A gumbo node holds a union, and v.element may be read for these two types only; code that reads
// it asks here first.
bool IsTagged(const GumboNode* n) {
  return n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE;
}

bool IsText(const GumboNode* n) {
  return n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE ||
         n->type == GUMBO_NODE_CDATA;
}

// GUMBO_TAG_LAST is no real tag and stands in none of the tables, so text and comments match no
// entry and need no test of their own.
GumboTag TagOf(const GumboNode* n) {
  return IsTagged(n) ? n->v.element.tag : GUMBO_TAG_LAST;
}

Role RoleOf(const GumboNode* n) {
  const GumboTag t = TagOf(n);
  for (const TagRole& r : kRoles)
    if (r.tag == t) return r.role;
  return Role::Inline;
}

const TagSpan* SpanOf(GumboTag t) {
  for (const TagSpan& s : kSpans)
    if (s.tag == t) return &s;
  return nullptr;
}

// A missing attribute and an empty one both give "", so callers cannot tell them apart.
std::string AttrOf(const GumboNode* n, const char* name) {
  const GumboAttribute* a =
      IsTagged(n) ? gumbo_get_attribute(&n->v.element.attributes, name) : nullptr;
  return a ? a->value : "";
}

// A number attribute held between least and most; none is fallback.
int NumberOf(const GumboNode* n, const char* name, int fallback, long least, long most) {
  const std::string s = AttrOf(n, name);
  if (s.empty()) return fallback;
  // strtol reads the leading digits and gives 0 for none, and the clamp does the rest: for a
  // colspan held to 1..64, "3px" gives 3, "abc" gives 1 and "1000" gives 64.
  return static_cast<int>(std::clamp(std::strtol(s.c_str(), nullptr, 10), least, most));
}

// An element that the parser put in itself has no source text; it gives an empty view.
std::string_view Piece(const GumboStringPiece& p) {
  return {p.data ? p.data : "", p.length};
}

template <typename F>
void EachChild(const GumboNode* n, F f) {
  if (!IsTagged(n)) return;
  const GumboVector& v = n->v.element.children;
  for (unsigned i = 0; i < v.length; ++i) f(static_cast<const GumboNode*>(v.data[i]));
}

// Looks at direct children only. A hidden child counts as well, since its role is not Inline.
bool HasBlocks(const GumboNode* n) {
  bool found = false;
  EachChild(n, [&](const GumboNode* c) { found = found || RoleOf(c) != Role::Inline; });
  return found;
}

Block Made(Kind kind, int line) {
  Block b;
  b.kind = kind, b.line = line;
  return b;
}

// Tells whether an inline shows nothing by itself. Anything but breaks and blank text counts as
// shown, an image without alt text too.
bool Blank(const Inline& i) {
  return i.kind == Span::SoftBreak || i.kind == Span::LineBreak ||
         (i.kind == Span::Text && i.text.find_first_not_of(" \t\r\n\f") == std::string::npos);
}

// Turns a gumbo tree into blocks or inlines. BlocksOf and BlockOf call each other down the tree;
// inline content gathers in a run that Flush makes a paragraph when a block or the end of the
// parent comes. Depth counts levels of the result, not of tags.
class Reader {
 public:
  explicit Reader(int line) : base_(line) {}
  std::vector<Block> BlocksOf(const GumboNode* parent, int depth);
  Inlines RunOf(const GumboNode* parent);

 private:
  int Line(const GumboNode* n) const;
  void Text(std::string_view s, int line, Inlines& out) const;
  std::string TextOf(const GumboNode* n) const;
  void InlineOf(const GumboNode* n, Inlines& out, int depth) const;
  void InlinesOf(const GumboNode* parent, Inlines& out, int depth) const;
  void Unknown(const GumboNode* n, Inlines& out, int depth) const;
  void Flush(Inlines& run, std::vector<Block>& out) const;
  void BlockOf(const GumboNode* n, std::vector<Block>& out, Inlines& run, int depth);
  Block ListOf(const GumboNode* n, int depth);
  Block ItemAlone(const GumboNode* n, int depth);
  Block CodeOf(const GumboNode* n) const;
  Block TableOf(const GumboNode* n, std::vector<Block>& out, int depth);
  void RowOf(const GumboNode* tr, Block& table, int depth);
  Inlines CellOf(const GumboNode* cell, int depth);

  // The Markdown line on which the parsed HTML starts.
  int base_;
};

int Reader::Line(const GumboNode* n) const {
  const GumboSourcePosition& p = IsTagged(n) ? n->v.element.start_pos : n->v.text.start_pos;
  return base_ + std::max(1u, p.line) - 1;
}

// Text with its line breaks, each the start of the next Markdown line.
void Reader::Text(std::string_view s, int line, Inlines& out) const {
  for (std::size_t from = 0; from <= s.size();) {
    const std::size_t lf = std::min(s.find('\n', from), s.size());
    if (lf > from) out.push_back({Span::Text, std::string(s.substr(from, lf - from)), 0, line, {}});
    if (lf < s.size()) out.push_back({Span::SoftBreak, "", 0, line++, {}});
    from = lf + 1;
  }
}

// The text under n with its blanks untouched, as CodeOf needs it; the other callers pass it
// through Collapsed. Comments add nothing, as they are neither text nor have children.
std::string Reader::TextOf(const GumboNode* n) const {
  if (IsText(n)) return n->v.text.text;
  if (TagOf(n) == GUMBO_TAG_BR) return "\n";
  if (RoleOf(n) == Role::Hidden) return "";
  std::string s;
  EachChild(n, [&](const GumboNode* c) { s += TextOf(c); });
  return s;
}

// Blanks run together, as a browser shows them outside <pre>.
std::string Collapsed(std::string_view s) {
  std::string out;
  for (char c : s) {
    const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f';
    // A blank is added unless the output ends in one already, so " a \n b" becomes " a b": a
    // single leading blank stays.
    if (!blank || out.empty() || out.back() != ' ') out += blank ? ' ' : c;
  }
  return out;
}

// What names no element of HTML, as in "<G>lobal", is text as written;
// an element that gumbo does not know, as <picture>, shows what it holds.
void Reader::Unknown(const GumboNode* n, Inlines& out, int depth) const {
  Tag open, close;
  const bool parsed = ParseTag(Piece(n->v.element.original_tag), open);
  // A real element that gumbo lacks adds no span, and its children go into out as if they stood
  // there themselves.
  if (parsed && IsElement(open.name)) return InlinesOf(n, out, depth);
  out.push_back({Span::Text, std::string(Piece(n->v.element.original_tag)), 0, Line(n), {}});
  InlinesOf(n, out, depth);
  // The end tag that closed it may be another's, as a </div> closes all in it.
  const std::string_view end = Piece(n->v.element.original_end_tag);
  // The end tag is written out only when its name matches the start tag's. When the element was
  // closed by something else, the text ends with its children.
  if (parsed && ParseTag(end, close) && open.name == close.name)
    out.push_back({Span::Text, std::string(end), 0, Line(n), {}});
}

void Reader::InlineOf(const GumboNode* n, Inlines& out, int depth) const {
  if (IsText(n)) return Text(n->v.text.text, Line(n), out);
  // Comments and hidden elements leave nothing behind.
  if (!IsTagged(n) || RoleOf(n) == Role::Hidden) return;
  // At the depth limit the rest of the subtree becomes one text; Collapsed has turned its line
  // feeds into blanks, so Text finds no breaks in it.
  if (depth >= kMostDepth) return Text(Collapsed(TextOf(n)), Line(n), out);
  if (n->v.element.tag == GUMBO_TAG_UNKNOWN) return Unknown(n, out, depth);
  const GumboTag tag = n->v.element.tag;
  const TagSpan* s = SpanOf(tag);
  const bool underlined = Among(kUnderlined, tag);
  // An a element without an address is a mere anchor: its content is shown, but no link is made.
  const bool linked = tag != GUMBO_TAG_A || !AttrOf(n, "href").empty();
  if (!s || !linked) {
    if (underlined) out.push_back({Span::Html, "<u>", 0, Line(n), {}});
    // The depth stays the same, because an element without a span of its own adds no level to the
    // result.
    InlinesOf(n, out, depth);
    if (underlined) out.push_back({Span::Html, "</u>", 0, Line(n), {}});
    return;
  }
  Inline i{s->span, "", 0, Line(n), {}};
  // A code span holds plain text and no children, so markup inside it is reduced to its text here
  // and not visited again below.
  if (s->span == Span::Code) i.text = Collapsed(TextOf(n));
  if (s->span == Span::Link) i.text = AttrOf(n, "href");
  if (s->span == Span::Image) {
    i.text = AttrOf(n, "src");
    // The alt text goes in as children, where Markdown's images have theirs, so that the flow
    // reads both in the same way.
    if (const std::string alt = AttrOf(n, "alt"); !alt.empty()) Text(alt, i.line, i.children);
  }
  if (s->span != Span::Code && s->span != Span::Image) InlinesOf(n, i.children, depth + 1);
  out.push_back(std::move(i));
}

void Reader::InlinesOf(const GumboNode* parent, Inlines& out, int depth) const {
  EachChild(parent, [&](const GumboNode* c) { InlineOf(c, out, depth); });
}

// The text gathered so far is a paragraph, unless it shows nothing.
void Reader::Flush(Inlines& run, std::vector<Block>& out) const {
  // The paragraph takes its line from the first inline that shows something, not from blank lines
  // ahead of it.
  if (auto shown = std::find_if_not(run.begin(), run.end(), Blank); shown != run.end()) {
    Block p = Made(Kind::Paragraph, shown->line);
    p.inlines = std::move(run);
    out.push_back(std::move(p));
  }
  // Callers go on filling the same run, and a vector that was moved from has to be cleared before
  // it can be relied on as empty.
  run.clear();
}

// An item outside a list is a list of its own.
Block Reader::ItemAlone(const GumboNode* n, int depth) {
  Block b = Made(Kind::List, Line(n));
  b.children.push_back(Made(Kind::Item, b.line));
  // Two levels are added, one for the list and one for the item, as in ListOf.
  b.children[0].children = BlocksOf(n, depth + 2);
  return b;
}

Block Reader::ListOf(const GumboNode* n, int depth) {
  Block b = Made(Kind::List, Line(n));
  b.ordered = TagOf(n) == GUMBO_TAG_OL;
  b.start = NumberOf(n, "start", 1, -kMostStart, kMostStart);
  // What stands between the items, as a list put straight in a list,
  // belongs to the item before it.
  EachChild(n, [&](const GumboNode* c) {
    // An li "a", a ul and an li "b" in one list give two items, the first holding both the
    // paragraph "a" and the inner list.
    const bool item = TagOf(c) == GUMBO_TAG_LI;
    std::vector<Block> blocks = item ? BlocksOf(c, depth + 2) : std::vector<Block>{};
    if (!item) {
      Inlines run;
      BlockOf(c, blocks, run, depth + 2);
      Flush(run, blocks);
      // The blanks between two items come to no blocks; without this return, those ahead of the
      // first item would make an empty item.
      if (blocks.empty()) return;
    }
    if (item || b.children.empty()) b.children.push_back(Made(Kind::Item, Line(c)));
    auto& into = b.children.back().children;
    std::move(blocks.begin(), blocks.end(), std::back_inserter(into));
  });
  return b;
}

// A browser drops the line break that follows <pre>; the code starts on
// the line after it then.
Block Reader::CodeOf(const GumboNode* n) const {
  Block b = Made(Kind::Code, Line(n));
  b.literal = TextOf(n);
  const GumboVector& children = n->v.element.children;
  const auto* first =
      children.length > 0 ? static_cast<const GumboNode*>(children.data[0]) : nullptr;
  // The first text has a position of its own, so its line is taken; code that starts with an
  // element keeps the line of the pre itself.
  if (first && IsText(first)) b.line = Line(first);
  return b;
}

Align AlignOf(const GumboNode* cell) {
  std::string a = Lowered(AttrOf(cell, "align"));
  const std::string style = Lowered(AttrOf(cell, "style"));
  // A style outranks the align attribute. The 11 is the length of "text-align:", so "text-align:
  // right;" leaves " right;", and without its blank this starts with "right".
  if (const std::size_t at = style.find("text-align:"); at != std::string::npos)
    a = Collapsed(style.substr(at + 11));
  a.erase(0, a.find_first_not_of(' '));
  // Only the start is compared, so whatever follows the value in the style does no harm.
  if (a.rfind("center", 0) == 0) return Align::Centre;
  if (a.rfind("right", 0) == 0) return Align::Right;
  return a.rfind("left", 0) == 0 ? Align::Left : Align::None;
}

// A cell's blocks run together, each on a line of its own.
void Join(const std::vector<Block>& blocks, Inlines& out) {
  for (const Block& b : blocks) {
    if (!out.empty()) out.push_back({Span::LineBreak, "", 0, b.line, {}});
    // Cells hold inlines only, so a code block becomes a code span, its line breaks turned into
    // blanks.
    if (b.kind == Kind::Code) out.push_back({Span::Code, Collapsed(b.literal), 0, b.line, {}});
    out.insert(out.end(), b.inlines.begin(), b.inlines.end());
    for (const Row& r : b.rows)
      for (const Inlines& cell : r.cells) {
        // The cells of a table inside a cell are strung together with a blank before each.
        out.push_back({Span::Text, " ", 0, r.line, {}});
        out.insert(out.end(), cell.begin(), cell.end());
      }
    Join(b.children, out);
  }
}

Inlines Reader::CellOf(const GumboNode* cell, int depth) {
  Inlines v;
  // Reading the cell as blocks first lets it hold lists and paragraphs, which Join then brings
  // down to inlines.
  Join(BlocksOf(cell, depth), v);
  return v;
}

void Reader::RowOf(const GumboNode* tr, Block& table, int depth) {
  Row row{Line(tr), {}};
  bool headers = true;
  EachChild(tr, [&](const GumboNode* c) {
    const GumboTag t = TagOf(c);
    if (t != GUMBO_TAG_TD && t != GUMBO_TAG_TH) return;
    headers = headers && t == GUMBO_TAG_TH;
    const auto span = static_cast<std::size_t>(NumberOf(c, "colspan", 1, 1, kMostSpan));
    // The first row that has cells sets the alignments, one for each column: a centred cell with
    // colspan 2 adds Centre twice.
    if (table.rows.empty()) table.align.resize(table.align.size() + span, AlignOf(c));
    row.cells.push_back(CellOf(c, depth));
    // The content stands in the first column spanned and empty cells fill the others: colspan 3
    // gives one full and two empty cells, which keeps later cells in their columns.
    row.cells.resize(row.cells.size() + span - 1);
  });
  // A row without cells is not stored, so the next one can still count as the first, which decides
  // on the header.
  if (row.cells.empty()) return;
  if (table.rows.empty()) table.header = headers || TagOf(tr->parent) == GUMBO_TAG_THEAD;
  table.rows.push_back(std::move(row));
}

Block Reader::TableOf(const GumboNode* n, std::vector<Block>& out, int depth) {
  Block b = Made(Kind::Table, Line(n));
  auto rows = [&](const GumboNode* c) {
    if (TagOf(c) == GUMBO_TAG_TR) RowOf(c, b, depth + 1);
  };
  EachChild(n, [&](const GumboNode* c) {
    if (TagOf(c) == GUMBO_TAG_CAPTION) {
      Inlines run;
      // The caption goes straight into out, while the table is returned and added by BlockOf
      // later; the caption therefore stands before it.
      BlockOf(c, out, run, depth);
    }
    // Rows are looked for one level down, in thead, tbody or tfoot, and then c itself is tried as
    // a row.
    EachChild(c, rows);
    rows(c);
  });
  std::size_t columns = 0;
  for (const Row& r : b.rows) columns = std::max(columns, r.cells.size());
  // The alignments are brought to the widest row: with 2 cells in the first row and 4 in another,
  // columns 3 and 4 get None.
  b.align.resize(columns, Align::None);
  return b;
}

bool Shows(const Block& table) {
  for (const Row& r : table.rows)
    for (const Inlines& c : r.cells)
      if (!std::all_of(c.begin(), c.end(), Blank)) return true;
  return false;
}

void Reader::BlockOf(const GumboNode* n, std::vector<Block>& out, Inlines& run, int depth) {
  Role role = RoleOf(n);
  // An element that is not in kRoles but has a block as a child, as a span around a div, must be
  // split into blocks like a container.
  if (role == Role::Inline && HasBlocks(n)) role = Role::Container;
  // This comes before the Flush below, so a script in the middle of a sentence does not split its
  // paragraph.
  if (role == Role::Hidden) return;
  // From here on even blocks are handed to InlineOf, whose own check at the same depth reduces
  // them to text.
  if (depth >= kMostDepth) role = Role::Inline;
  if (role == Role::Inline) return InlineOf(n, run, depth);
  // Text that came before this block has to become its paragraph first, or it would end up behind
  // the block.
  Flush(run, out);
  Block b = Made(Kind::Paragraph, Line(n));
  switch (role) {
    case Role::Container:
      // A container adds no level, so its nesting is held by the cut to kMostTagDepth before
      // parsing and not by kMostDepth.
      for (Block& c : BlocksOf(n, depth)) out.push_back(std::move(c));
      return;
    case Role::Bold:
      b.inlines.push_back({Span::Strong, "", 0, b.line, {}});
      InlinesOf(n, b.inlines.back().children, depth + 1);
      if (std::all_of(b.inlines[0].children.begin(), b.inlines[0].children.end(), Blank)) return;
      break;
    case Role::Heading:
      // The third heading tag lies 2 after the first, which gives level 3.
      b.kind = Kind::Heading, b.level = TagOf(n) - GUMBO_TAG_H1 + 1;
      InlinesOf(n, b.inlines, depth + 1);
      break;
    case Role::List:
    case Role::Item:
      b = role == Role::List ? ListOf(n, depth) : ItemAlone(n, depth);
      if (b.children.empty()) return;
      break;
    case Role::Pre:
      b = CodeOf(n);
      break;
    case Role::Rule:
      b.kind = Kind::Rule;
      break;
    case Role::Quote:
      b.kind = Kind::Quote, b.children = BlocksOf(n, depth + 1);
      break;
    case Role::Table:
      b = TableOf(n, out, depth);
      // A table whose cells are all blank is dropped, but a caption that TableOf has put into out
      // stays.
      if (!Shows(b)) return;
      break;
    default:
      return;
  }
  out.push_back(std::move(b));
}

std::vector<Block> Reader::BlocksOf(const GumboNode* parent, int depth) {
  std::vector<Block> out;
  Inlines run;
  EachChild(parent, [&](const GumboNode* c) { BlockOf(c, out, run, depth); });
  // Text after the last block has no block behind it to trigger a Flush, so it is made a paragraph
  // here.
  Flush(run, out);
  return out;
}

// Inline HTML: its elements as spans, a block among them on lines of its own.
Inlines Reader::RunOf(const GumboNode* parent) {
  Inlines out, run;
  EachChild(parent, [&](const GumboNode* c) {
    // Inline nodes go straight into out; only an element that is a block or directly holds one
    // takes the way through BlockOf and Join.
    if (RoleOf(c) == Role::Inline && !HasBlocks(c)) return InlineOf(c, out, 0);
    std::vector<Block> blocks;
    BlockOf(c, blocks, run, 0);
    Join(blocks, out);
  });
  return out;
}

// The tree points into the text it was parsed from, which lives as long.
struct Parsed {
  // Views such as those from Piece point into this string, so it must not change or go away while
  // the tree is in use.
  std::string html;
  GumboOptions options = kGumboDefaultOptions;
  GumboOutput* output = nullptr;
  explicit Parsed(std::string text) : html(std::move(text)) {
    // The text is parsed as what stands inside a body, not as a whole page.
    options.fragment_context = GUMBO_TAG_BODY;
    options.max_errors = 0;
    output = gumbo_parse_with_options(&options, html.data(), html.size());
  }
  ~Parsed() { gumbo_destroy_output(&options, output); }
  // A copy would free the same output twice, and its tree would point into the other object's
  // string.
  Parsed(const Parsed&) = delete;
  Parsed& operator=(const Parsed&) = delete;
};

// The inlines that Markdown has parsed already, as HTML again.
std::string Source(Inlines::const_iterator from, Inlines::const_iterator to) {
  std::string s;
  auto escaped = [&s](std::string_view text) {
    // Markdown has already resolved the entities, so a plain "a < b" must be escaped again or
    // gumbo could take the sign for the start of a tag.
    for (char c : text)
      s += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
  };
  for (auto i = from; i != to; ++i) {
    if (i->kind == Span::Html) s += i->text;
    if (i->kind == Span::Text) escaped(i->text);
    // Written as a line feed so that gumbo's line numbers keep step with the Markdown lines.
    if (i->kind == Span::SoftBreak) s += '\n';
    if (i->kind == Span::LineBreak) s += "<br>";
    if (i->kind == Span::Code) s += "<code>", escaped(i->text), s += "</code>";
  }
  return s;
}

// The kinds that Source can write. The two must agree, since Source leaves out any other kind
// without a word.
bool Plain(const Inline& i) {
  return i.kind == Span::Text || i.kind == Span::SoftBreak || i.kind == Span::LineBreak ||
         i.kind == Span::Code || i.kind == Span::Html;
}

constexpr std::string_view kVoid[] = {"br", "img", "wbr", "hr", "input", "source"};

// An element of inline HTML ends within this many inlines, or is left to
// the flow: a paragraph of open tags is not searched again for every one.
constexpr std::size_t kMostGroup = 256;

// The tag of each inline HTML span; none (an empty name) for the others.
std::vector<Tag> TagsOf(const Inlines& v) {
  // The result has the same indexes as v, which GroupEnd relies on.
  std::vector<Tag> tags(v.size());
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i].kind != Span::Html || !ParseTag(v[i].text, tags[i])) tags[i].name.clear();
  return tags;
}

// The end of the inline HTML that the tag at i starts: past its end tag,
// or the end of v when it has none; i when Markdown spans stand between,
// or when the tag starts no element.
std::size_t GroupEnd(const Inlines& v, const std::vector<Tag>& tags, std::size_t i) {
  const Tag& t = tags[i];
  if (t.name.empty() || t.closing || !IsElement(t.name)) return i;
  if (Among(kVoid, t.name)) return i + 1;
  int depth = 0;
  std::size_t j = i;
  for (; j < v.size() && j - i < kMostGroup && Plain(v[j]); ++j) {
    // Only tags of the same name count, so b, b, /b, /b runs through depths 1, 2, 1, 0 and the
    // group ends after the last of them.
    if (tags[j].name != t.name) continue;
    depth += tags[j].closing ? -1 : 1;
    if (depth == 0) return j + 1;
  }
  // Running off the end of v makes a group of all the rest; stopping at the size limit or at
  // another kind of span makes none.
  return j == v.size() ? j : i;
}

}  // namespace

Inlines WithHtml(Inlines v) {
  if (std::none_of(v.begin(), v.end(), [](const Inline& i) { return i.kind == Span::Html; }))
    return v;
  // Read before the loop, which moves inlines out of v as it goes; GroupEnd looks only from i
  // onwards, where nothing has been moved yet.
  const std::vector<Tag> tags = TagsOf(v);
  Inlines out;
  for (std::size_t i = 0; i < v.size();) {
    const std::size_t end = GroupEnd(v, tags, i);
    if (end == i) {
      // An inline that starts no group is passed on as it is, a lone tag included, which the flow
      // then handles.
      out.push_back(std::move(v[i++]));
      continue;
    }
    // The whole group is parsed at once, so that gumbo sees a start tag, its content and its end
    // tag together. The inlines made from it own their strings and outlive p.
    const Parsed p(Shallow(Source(v.begin() + i, v.begin() + end), kMostTagDepth));
    for (Inline& x : Reader(v[i].line).RunOf(p.output->root)) out.push_back(std::move(x));
    i = end;
  }
  return out;
}

std::vector<Block> ParseHtml(std::string_view html, int line) {
  const Parsed p(Shallow(html, kMostTagDepth));
  // The blocks hold copies of the text, so the tree may go when this returns.
  return Reader(line).BlocksOf(p.output->root, 0);
}

}  // namespace tome::md
