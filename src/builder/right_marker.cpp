// A model of the reader's line drawing reduced to what decides the right
// marker: which items stop the drawing beyond column 80 and what follows.
#include "builder/right_marker.h"

#include "viewer/document.h"

namespace tome {

namespace {

constexpr int kMaxHScroll = 193, kScreenColumns = 80;

enum class Kind { kPlain, kPageBreak, kEmphasis, kTab };

struct Item {
  Kind kind;
  int width;
};

Item ByteItem(std::uint8_t b, std::uint8_t pageBreak) {
  if (IsEmphasisCode(b)) return {Kind::kEmphasis, 0};
  if (b == pageBreak) return {Kind::kPageBreak, 0};
  return {Kind::kPlain, 1};
}

// A phrase stands for its characters, each a plain character.
std::vector<Item> Items(std::string_view text, const std::vector<Step>* steps,
                        std::uint8_t pageBreak) {
  std::vector<Item> items;
  std::size_t i = 0;
  auto plainBytes = [&](std::size_t count) {
    for (std::size_t k = 0; k < count; ++k, ++i)
      items.push_back(ByteItem(static_cast<std::uint8_t>(text[i]), pageBreak));
  };
  if (steps == nullptr) plainBytes(text.size());
  for (std::size_t s = 0; steps != nullptr && s < steps->size(); ++s) {
    if ((*steps)[s].tab) {
      // A tab is one item eight columns wide, while the text index moves past the eight blanks it
      // replaces.
      items.push_back({Kind::kTab, 8});
      i += 8;
    } else {
      plainBytes((*steps)[s].length);
    }
  }
  return items;
}

// Scrolls items off the left until the column count passes hscroll, then walks right to the first
// stopping item beyond column 80; the marker shows if any item, even one of no width, follows it.
// At margin 0 without scrolling, 78 letters, eight blanks and a letter give true, as the third
// blank stops at column 81. With a tab for the blanks the letter stops at column 87 with nothing
// after it, which gives false.
bool Marker(const std::vector<Item>& items, int margin, int hscroll) {
  std::size_t p = 0;
  int logical = margin;
  while (hscroll > 0 && p < items.size() && logical <= hscroll) logical += items[p++].width;
  if (hscroll > 0 && logical <= hscroll) return false;
  // An item scrolled off only in part leaves its rest on the screen: a leading tab at margin 0 and
  // hscroll 3 gives column 6, where eight single blanks end too.
  int col = hscroll > 0 ? logical - hscroll + 1 : margin + 1;
  for (; p < items.size(); ++p) {
    const Item& it = items[p];
    bool stops = it.kind == Kind::kPlain || it.kind == Kind::kPageBreak;
    if (stops && col > kScreenColumns) return p + 1 < items.size();
    col += it.width;
  }
  return false;
}

}  // namespace

bool SameRightMarker(std::string_view text, const std::vector<Step>& steps, int margin,
                     std::uint8_t pageBreak) {
  std::vector<Item> plain = Items(text, nullptr, pageBreak);
  std::vector<Item> coded = Items(text, &steps, pageBreak);
  for (int h = 0; h <= kMaxHScroll; ++h)
    if (Marker(plain, margin, h) != Marker(coded, margin, h)) return false;
  return true;
}

}  // namespace tome
