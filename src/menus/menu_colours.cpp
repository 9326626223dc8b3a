// The section menu's colour styles and band ornaments.
#include "menus/section_menu.h"

namespace tome {

namespace {

struct MenuStyleColours {
  Byte normal, highlight;
};

// Styles 2..10; style 1 takes the document's colours.
constexpr MenuStyleColours kMenuStyles[] = {
    {MakeAttr(7, 0), MakeAttr(0, 3)},   {MakeAttr(7, 0), MakeAttr(0, 4)},
    {MakeAttr(15, 4), MakeAttr(0, 3)},  {MakeAttr(15, 2), MakeAttr(2, 0)},
    {MakeAttr(2, 0), MakeAttr(0, 7)},   {MakeAttr(2, 0), MakeAttr(0, 2)},
    {MakeAttr(15, 6), MakeAttr(0, 14)}, {MakeAttr(15, 9), MakeAttr(15, 0)},
    {MakeAttr(15, 9), MakeAttr(0, 15)},
};

constexpr int kLastMenuStyle = 50;

MenuStyleColours StyleColours(const DocHeader& h, Byte style) {
  // The last digit picks the colours, with 0 standing for 10: 37 gives 7 and so kMenuStyles[5], 20
  // gives 10 and the last entry, 21 gives 1 and the document's own colours. Thus s - 2 stays
  // within 0 to 8.
  const int s = style % 10 == 0 ? 10 : style % 10;
  if (s == 1) return {h.DocMenuAttr, h.DocMenuHighlightAttr};
  return kMenuStyles[s - 2];
}

// The left edge is 11 + 5 + 3 + 1 = 20 characters and the right one 1 + 3 + 5 + 10 = 19, the same
// widths MenuEdge gives the solid shades.
std::string Gradient(bool left) {
  if (left) return FillString(176, 11) + FillString(177, 5) + FillString(178, 3) + "\xDB";
  return "\xDB" + FillString(178, 3) + FillString(177, 5) + FillString(176, 10);
}

Byte SolidShade(Byte menuStyle) {
  if (menuStyle <= 20) return 176;
  if (menuStyle <= 30) return 177;
  if (menuStyle <= 40) return 178;
  return 219;
}

}  // namespace

MenuColours ChooseMenuColours(Viewer& r) {
  BlinkOff(r.console);
  if (!ColourDisplay(r.console)) return {15, 0, MakeAttr(0, 7)};
  // A reference, so that a style above 50 is reset in the settings too, where DrawBand reads it
  // for the edges.
  Byte& style = r.settings.MenuStyle;
  if (style > kLastMenuStyle) style = 1;
  const MenuStyleColours s = StyleColours(Header(r), style);
  return {static_cast<Byte>(s.normal & 0x0F), static_cast<Byte>(s.normal >> 4), s.highlight};
}

std::string MenuEdge(Byte menuStyle, bool left) {
  if (menuStyle <= 10) return Gradient(left);
  return FillString(SolidShade(menuStyle), left ? 20 : 19);
}

}  // namespace tome
