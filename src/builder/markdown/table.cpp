// Tables in box drawing, by the first way that holds every cell whole: as
// they are within the text's width; with cells wrapped where every column
// keeps its longest word; as they are up to what a line holds, with a note
// that they scroll; else one "header: value" block per row.
#include <algorithm>
#include <climits>
#include <numeric>

#include "builder/markdown/layout.h"

namespace tome::md {

namespace {

// Measures each cell of a table once, then picks a drawing by comparing the total width of its
// columns with the room the writer has left. LayTable turns the block into a grid and reduces it
// to one width per column for each measure; Draw takes the grid with its final widths, Fields the
// grid alone. Drawing wraps the cells anew at those widths and sends finished lines to the writer.
// Grid rows run parallel to the block's rows, so one index serves both.
struct Cell {
  Flow flow;
  int natural = 0;  // the widest line between its hard breaks
  int longest = 0;  // its widest word
  int codes = 0;    // bytes of emphasis codes in it at most
};
using Grid = std::vector<std::vector<Cell>>;  // the header row first, when there is one
using Widths = std::vector<int>;

Cell CellOf(const Inlines& v, Style base, Context& cx) {
  Cell c{FlowOf(v, base, cx)};
  // Starting at -1 cancels the blank counted before a line's first word: words of 3 and 4 columns
  // give 3, then 8. A break starts over.
  int line = -1;
  for (const Word& w : c.flow) {
    line = w.isBreak ? -1 : line + 1 + Columns(w);
    c.natural = std::max(c.natural, line);
    c.longest = std::max(c.longest, w.isBreak ? 0 : Columns(w));
    c.codes += StoredSize(w) - Columns(w);
  }
  return c;
}

Grid GridOf(const Block& b, Context& cx) {
  Grid g;
  for (const Row& r : b.rows) {
    g.emplace_back();
    // Every row gets one cell per alignment: short rows are filled with empty cells and surplus
    // cells dropped, so later loops can index widths and alignments by column.
    for (std::size_t j = 0; j < b.align.size(); ++j)
      g.back().push_back(
          j < r.cells.size()
              ? CellOf(r.cells[j], g.size() == 1 && b.header ? Style::Bold : Style::Plain, cx)
              : Cell{});
  }
  return g;
}

Widths ColumnWidths(const Grid& g, int Cell::*measure) {
  Widths w(g.empty() ? 0 : g[0].size(), 0);
  for (const auto& row : g)
    for (std::size_t j = 0; j < row.size(); ++j) w[j] = std::max(w[j], row[j].*measure);
  return w;
}

int TableColumns(const Widths& w) {
  // Each column adds a rule and two blanks, and one rule closes the row: widths 5 and 7 take 12 +
  // 6 + 1 = 19.
  return std::accumulate(w.begin(), w.end(), 0) + 3 * static_cast<int>(w.size()) + 1;
}

// The widest columns give way first, none below its longest word.
Widths Shrunk(Widths w, const Widths& longest, int room) {
  // Needs the longest words to fit the room, or a column would be cut below its word. Widths 20
  // and 10 with longest words 6 and 8 end as 9 and 9 in a room of 25.
  while (TableColumns(w) > room) {
    std::size_t widest = 0;
    for (std::size_t j = 0; j < w.size(); ++j)
      if (w[j] - longest[j] > 0 && (w[widest] - longest[widest] <= 0 || w[j] > w[widest]))
        widest = j;
    --w[widest];
  }
  return w;
}

// The pieces are, in order, the left end, the fill, the crossing and the right end.
void Border(Writer& w, const Widths& widths, std::u32string_view pieces, int line) {
  SourceLine l = w.Start();
  l.Add(pieces[0]);
  for (std::size_t j = 0; j < widths.size(); ++j) {
    if (j > 0) l.Add(pieces[2]);
    l.Add(std::u32string(static_cast<std::size_t>(widths[j]) + 2, pieces[1]));
  }
  l.Add(pieces[3]);
  w.Put(l, line);
}

void CellLine(SourceLine& l, const Flow& words, int width, Align a) {
  int used = -1;
  for (const Word& w : words) used += 1 + Columns(w);
  // The words must fit the width: a negative space would become a huge count in the casts below.
  // Centred text of 4 in 9 columns gets 2 blanks before and 3 after.
  const int space = width - std::max(used, 0);
  const int before = a == Align::Right ? space : a == Align::Centre ? space / 2 : 0;
  l.Add(std::u32string(static_cast<std::size_t>(before), ' '));
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) l.Add(' ');
    l.Add(words[i]);
  }
  l.Add(std::u32string(static_cast<std::size_t>(space - before), ' '));
}

void DrawRow(const std::vector<Cell>& row, const Widths& widths, const Block& b, int line,
             Writer& w, Context& cx) {
  std::vector<std::vector<Lined>> cells;
  // A row of empty cells still takes one line, though Wrap returns none for them.
  std::size_t height = 1;
  for (std::size_t j = 0; j < row.size(); ++j) {
    // No column is narrower than its longest word, so the limit for splitting words is lifted.
    cells.push_back(Wrap(row[j].flow, widths[j], INT_MAX, cx.report));
    height = std::max(height, cells.back().size());
  }
  for (std::size_t k = 0; k < height; ++k) {
    SourceLine l = w.Start();
    for (std::size_t j = 0; j < row.size(); ++j) {
      l.Add(j == 0 ? U"\u2502 " : U" \u2502 ");
      CellLine(l, k < cells[j].size() ? cells[j][k].words : Flow{}, widths[j], b.align[j]);
    }
    l.Add(U" \u2502");
    w.Put(l, line);
  }
}

// Tells whether a cell may take several lines; rows then need rules between them to stay apart.
bool Tall(const Grid& g, const Widths& widths) {
  for (const auto& row : g)
    for (std::size_t j = 0; j < row.size(); ++j)
      if (row[j].natural > widths[j] || std::any_of(row[j].flow.begin(), row[j].flow.end(),
                                                    [](const Word& x) { return x.isBreak; }))
        return true;
  return false;
}

void Draw(const Grid& g, const Widths& widths, const Block& b, Writer& w, Context& cx) {
  const bool ruled = Tall(g, widths);
  Border(w, widths, U"\u250C\u2500\u252C\u2510", b.line);
  for (std::size_t i = 0; i < g.size(); ++i) {
    if (i == 1 && b.header) Border(w, widths, U"\u255E\u2550\u256A\u2561", b.rows[i].line);
    if (i > 0 && !(i == 1 && b.header) && ruled)
      Border(w, widths, U"\u251C\u2500\u253C\u2524", b.rows[i].line);
    DrawRow(g[i], widths, b, b.rows[i].line, w, cx);
  }
  Border(w, widths, U"\u2514\u2500\u2534\u2518", b.rows.back().line);
}

Flow Field(const Cell& header, const Cell& value, std::size_t column, int line) {
  Flow f = header.flow;
  if (f.empty()) {
    f.push_back(Word{{}, line});
    for (char c : "Column " + std::to_string(column + 1))
      f.back().chars.push_back({char32_t(c), Style::Bold});
  }
  // The colon joins the last header word, so wrapping cannot part them.
  f.back().chars.push_back({':', Style::Plain});
  f.insert(f.end(), value.flow.begin(), value.flow.end());
  return f;
}

// Without a header row, the fields are named by their column.
void Fields(const Grid& g, const Block& b, Writer& w, Context& cx) {
  // A header without rows would leave the loop below nothing to write.
  if (g.size() == 1 && b.header)
    for (const Cell& header : g[0]) LayParagraph(header.flow, w, cx);
  const std::vector<Cell> unnamed(g[0].size());
  const std::vector<Cell>& names = b.header ? g[0] : unnamed;
  for (std::size_t i = b.header ? 1 : 0; i < g.size(); ++i) {
    if (i > (b.header ? 1u : 0u)) w.Blank();
    for (std::size_t j = 0; j < g[i].size(); ++j)
      LayParagraph(Field(names[j], g[i][j], j, b.rows[i].line), w, cx);
  }
}

constexpr std::u32string_view kScrollNote =
    U"The table below is wider than the screen: Right or Tab scrolls it.";

}  // namespace

void LayTable(const Block& b, Writer& w, Context& cx) {
  if (b.rows.empty() || b.align.empty()) return;
  const Grid g = GridOf(b, cx);
  const Widths natural = ColumnWidths(g, &Cell::natural);
  const Widths longest = ColumnWidths(g, &Cell::longest);
  if (TableColumns(natural) <= w.Room()) return Draw(g, natural, b, w, cx);
  if (TableColumns(longest) <= w.Room())
    return Draw(g, Shrunk(natural, longest, w.Room()), b, w, cx);
  // A stored line is limited in bytes, so emphasis codes count here though they take no columns.
  // Adding each column's largest count covers the worst row.
  const Widths codes = ColumnWidths(g, &Cell::codes);
  const int stored = TableColumns(natural) + std::accumulate(codes.begin(), codes.end(), 0);
  if (stored <= w.Most()) return w.Note(kScrollNote, b.line), Draw(g, natural, b, w, cx);
  Fields(g, b, w, cx);
}

}  // namespace tome::md
