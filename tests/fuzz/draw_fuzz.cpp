// One coded line drawn at a random horizontal shift, margin, marking and
// highlight: the drawing stays on its row, a marked row differs from the
// unmarked one only in its attributes, and a highlight only recolours.
#include <cstdlib>
#include <memory>
#include <vector>

#include "support/headless.h"
#include "viewer/page.h"

namespace {

using namespace tome;

// TakeSetup keeps hscroll within 0..193 and margin within 0..80, but from and to are raw bytes, so
// a range may be reversed or lie past the row.
struct Setup {
  Byte hscroll, margin, phrased, from, to, marked;
};

// Advances the caller's data and size, so only the bytes after the setup become the line's text.
// Fields the input is too short to fill stay 0.
Setup TakeSetup(const std::uint8_t*& data, std::size_t& size) {
  Byte b[6] = {};
  for (Byte& x : b) {
    if (size == 0) break;
    x = *data++;
    --size;
  }
  return {static_cast<Byte>(b[0] % 194),
          static_cast<Byte>(b[1] % 81),
          static_cast<Byte>(b[2] & 1),
          b[3],
          b[4],
          static_cast<Byte>(b[5] & 1)};
}

std::vector<Cell> Row(const Console& c, int row) {
  std::vector<Cell> out;
  for (int col = 1; col <= kScreenCols; ++col) out.push_back(CellAt(c, col, row));
  return out;
}

void CheckOtherRowsBlank(const Console& c) {
  for (int row = 1; row <= c.ScreenRows; ++row) {
    if (row == 2) continue;
    for (const Cell& cell : Row(c, row))
      if (!(cell == Cell{})) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Setup s = TakeSetup(data, size);
  auto header = std::make_unique<DocHeader>();
  PhraseTable phrases{};
  // Odd phrases expand to three characters and even ones to none, so a coded line can outgrow its
  // bytes or shrink to nothing.
  for (std::size_t k = 0; k < kPhraseCount; ++k) phrases.entries[k].assign(k % 2 ? "xyz" : "");
  std::vector<Byte> text(data, data + size);
  header->LineCount.set(1);
  header->LeftMargin = s.margin;
  header->PhraseCoded = s.phrased;
  header->PageBreakChar = 0x1E;

  HeadlessBackend backend;
  auto r = std::make_unique<Viewer>();
  InitConsole(r->console, backend);
  // CheckOtherRowsBlank compares with a default Cell, so this fill must leave cells equal to one.
  FillRect(r->console, 1, 1, kScreenCols, r->console.ScreenRows, 7, 0, ' ');
  r->doc = {header.get(), text.data(), text.size(), &phrases};
  r->view.HScroll = s.hscroll;
  r->MarginText.assign(s.margin, ' ');

  DrawLine(*r, 1, 2, {});
  CheckOtherRowsBlank(r->console);
  const std::vector<Cell> plain = Row(r->console, 2);
  // With marked set, the second entry must win over the range: 0x70 is then expected in every
  // column, even inside from..to.
  const Highlight marks[] = {{s.from, s.to, 0x30, false}, {0, 0, 0x70, s.marked != 0}};
  DrawLine(*r, 1, 2, marks);
  CheckOtherRowsBlank(r->console);
  const std::vector<Cell> lit = Row(r->console, 2);
  for (int col = 0; col < kScreenCols; ++col) {
    if (lit[col].ch != plain[col].ch) std::abort();
    // Unmarked, want is the cell's own attribute, so only the last test counts: a changed
    // attribute must be 0x30 or 0x70.
    const Byte want = s.marked ? 0x70 : lit[col].attr;
    if (lit[col].attr != want ||
        (lit[col].attr != plain[col].attr && lit[col].attr != 0x30 && lit[col].attr != 0x70))
      std::abort();
  }
  return 0;
}
