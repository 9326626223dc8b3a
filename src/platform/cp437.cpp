#include "platform/cp437.h"

#include <algorithm>
#include <array>

#include "platform/utf8.h"

namespace tome {
namespace {

// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
  U' ',    U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
  U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
  U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
  U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
  U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
  U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
  U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
  U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
  U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
  U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
  U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
  U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
  U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
  U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
  U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
  U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// Fallbacks for the bytes outside printable ASCII: 00h-1Fh, then 7Fh-FFh.
// A blank in the ACS strings means "no line-drawing character".
constexpr char kLowAscii[] = " oo*****#o#mfdd*><|!PS_|^v><L-^v";
constexpr char kLowAcs[] =   "    `  ~        +,      -.+,  -.";
constexpr char kHighAscii[] =
    "CueaaaaceeeiiiAA" "EaAooouuyOUcLYPf" "aiounNao?--%%!<>" "###|++++++|+++++"
    "++++-++++++++=++" "+++++++++++#_##-" "aBGpSsutFOWd8fen" "=+><()/~o..vn2# ";
constexpr char kHighAcs[] =
    "                " "            }   " "                " "haaxuuukkuxkjjjk"
    "mvwtqnttmlvwtqnv" "vwwmmllnnjl0    " "   {            " " gzy    f~~     ";
// clang-format on
constexpr char kDelAscii = '^';
static_assert(sizeof kLowAscii == 33 && sizeof kLowAcs == 33);
static_assert(sizeof kHighAscii == 129 && sizeof kHighAcs == 129);

struct Reverse {
  char32_t u;
  std::uint8_t ch;
};

// Every byte whose glyph is not ASCII, sorted by glyph for a binary search.
constexpr auto kReverse = [] {
  // 31 entries for 01h-1Fh, 129 for 7Fh-FFh and one for the sentinel fill the table exactly.
  std::array<Reverse, 32 + 129> table{};
  std::size_t n = 0;
  // Byte 0 is left out: its glyph is the ASCII blank, which the lookup answers before it reaches
  // this table.
  for (int ch = 1; ch < 256; ++ch) {
    if (ch < 0x20 || ch >= 0x7F) table[n++] = {kGlyphs[ch], static_cast<std::uint8_t>(ch)};
  }
  table[n++] = {0x110000, 0};  // a sentinel past every character
  std::sort(table.begin(), table.end(), [](Reverse a, Reverse b) { return a.u < b.u; });
  return table;
}();

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t ch) {
  return kGlyphs[ch];
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t u) {
  // 7Fh comes back as itself here, and its glyph, the house, finds 7Fh through the table as well.
  if (u < 0x80) return static_cast<std::uint8_t>(u);
  auto it = std::lower_bound(kReverse.begin(), kReverse.end(), u,
                             [](Reverse e, char32_t v) { return e.u < v; });
  // The search stops at the first glyph not below `u`, and the sentinel gives it one to stop at
  // for characters up to 10FFFFh. U+00E9 finds itself and gives 82h; U+20AC stops at a later glyph
  // and gives none.
  if (it->u != u) return std::nullopt;
  return it->ch;
}

Cp437Fallback FallbackFor(std::uint8_t ch) {
  // C4h, for example, gives 'q' for line drawing and '-' for plain ASCII.
  auto pick = [](char acs, char ascii) { return Cp437Fallback{acs == ' ' ? '\0' : acs, ascii}; };
  if (ch < 0x20) return pick(kLowAcs[ch], kLowAscii[ch]);
  if (ch == 0x7F) return {0, kDelAscii};
  if (ch < 0x80) return {0, static_cast<char>(ch)};
  return pick(kHighAcs[ch - 0x80], kHighAscii[ch - 0x80]);
}

void AppendCp437AsUtf8(std::string& out, std::string_view cp437) {
  for (char c : cp437) {
    // char may be signed: without the cast, bytes from 80h up would compare as negative and pass
    // for ASCII.
    const auto b = static_cast<std::uint8_t>(c);
    if (b < 0x80)
      out += c;
    else
      AppendUtf8(out, Cp437ToUnicode(b));
  }
}

void AppendCp437GlyphsAsUtf8(std::string& out, std::string_view cp437) {
  for (char c : cp437) {
    const auto b = static_cast<std::uint8_t>(c);
    // 7Fh must fail this test, as the controls do, to be written as its glyph; 09h comes out as
    // U+25CB.
    if (b >= 0x20 && b < 0x7F)
      out += c;
    else
      AppendUtf8(out, Cp437ToUnicode(b));
  }
}

std::string Cp437AsUtf8(std::string_view cp437) {
  std::string out;
  AppendCp437AsUtf8(out, cp437);
  return out;
}

std::string Utf8AsCp437(std::string_view utf8) {
  std::string text;
  for (std::size_t i = 0; i < utf8.size();) {
    // Only this call moves `i`, so the loop relies on it to advance past bad bytes too.
    const std::optional<char32_t> u = NextUtf8(utf8, i);
    text += static_cast<char>(u ? UnicodeToCp437(*u).value_or('?') : '?');
  }
  return text;
}

}  // namespace tome
