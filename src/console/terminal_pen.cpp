#include "console/terminal_pen.h"

#include <curses.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace tome {
namespace {

// PC colours 0-7 in ANSI numbering (ANSI swaps red/blue and yellow/cyan).
constexpr std::array<short, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

short AnsiOf(int pc) {
  // The bright bit is carried over unchanged: 9 gives kAnsi[1] + 8 = 12.
  return static_cast<short>(kAnsi[pc & 7] + (pc & 8));
}

Byte BlinkOf(Byte a, bool blinkOff) {
  return (a & 0x80) && !blinkOff ? kBlink : 0;
}

// A monochrome adapter: bright is bold, 01h underlined, 70h reversed.
Rendition MonoRendition(Byte a, bool blinkOff) {
  int fg = a & 7, bg = (a >> 4) & 7;
  // 70h has fg 0 and bg 7 and is reversed; 09h has fg 1 and bg 0 and is bold and underlined.
  Byte attrs = BlinkOf(a, blinkOff) | ((a & 8) ? kBold : 0);
  if (fg == 0 && bg == 7) attrs |= kReverse;
  if (fg == 1 && bg == 0) attrs |= kUnderline;
  return {-1, -1, attrs};
}

// 00h and 08h (and their blinking forms) are invisible on a monochrome adapter.
bool MonoHides(Byte a) {
  return (a & 7) == 0 && ((a >> 4) & 7) == 0;
}

Glyph TextGlyph(std::string_view bytes, bool acs) {
  Glyph g;
  g.size = static_cast<Byte>(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) g.bytes[i] = bytes[i];
  g.acs = acs;
  return g;
}

Glyph Utf8Glyph(char32_t u) {
  std::string bytes;
  AppendUtf8(bytes, u);
  return TextGlyph(bytes, false);
}

// The terminal's character for a VT100 line-drawing letter; 0 when its
// entry maps none.
char AcsChar(const TermCaps& caps, char letter) {
  if (caps.smacs.empty()) return 0;
  // acsc is a list of pairs, the VT100 letter and then the terminal's own character. Testing i + 1
  // ignores an odd character at the end.
  for (std::size_t i = 0; i + 1 < caps.acsc.size(); i += 2) {
    if (caps.acsc[i] == letter) return caps.acsc[i + 1];
  }
  return 0;
}

Glyph FallbackGlyph(const TermCaps& caps, Byte ch) {
  Cp437Fallback f = FallbackFor(ch);
  if (char acs = f.acs != 0 ? AcsChar(caps, f.acs) : 0) return TextGlyph({&acs, 1}, true);
  return TextGlyph({&f.ascii, 1}, false);
}

void AddAttrs(std::string& s, const TermCaps& caps, Byte attrs) {
  if (attrs & kBold) s += caps.bold;
  if (attrs & kBlink) s += caps.blink;
  if (attrs & kUnderline) s += caps.smul;
  if (attrs & kReverse) s += caps.rev;
}

void AddColours(std::string& s, const Painter& p, Rendition from, Rendition want) {
  if (want.fg != from.fg) s += Expand(p, &TermCaps::setaf, want.fg);
  if (want.bg != from.bg) s += Expand(p, &TermCaps::setab, want.bg);
}

// From the default rendition: sgr0, then what `want` adds to it.
std::string FullPen(const Painter& p, Rendition want) {
  // sgr0 clears colours as well as attributes, so the colours below are compared with a default
  // Rendition, not with the pen in use.
  std::string s = p.caps.sgr0;
  AddAttrs(s, p.caps, want.attrs);
  AddColours(s, p, {}, want);
  return s;
}

// From `from` without sgr0, when nothing needs turning off but colours.
std::optional<std::string> StepPen(const Painter& p, Rendition from, Rendition want) {
  // An attribute that is on but not wanted can only be cleared by sgr0, which is FullPen's way.
  if (from.attrs & ~want.attrs) return std::nullopt;
  std::string s;
  AddAttrs(s, p.caps, want.attrs & ~from.attrs);
  // A negative colour is the terminal's default, which setaf and setab cannot select. op resets
  // both colours, so both are marked default and the one still wanted is sent again: from 4 on 1
  // to default on 1 gives op, then setab 1.
  if ((want.fg < 0 && from.fg >= 0) || (want.bg < 0 && from.bg >= 0)) {
    if (p.caps.op.empty()) return std::nullopt;
    s += p.caps.op;
    from.fg = from.bg = -1;
  }
  AddColours(s, p, from, want);
  return s;
}

// The length of an SGR sequence ("ESC [ digits;... m") at the start of s; 0 if none.
std::size_t SgrLength(std::string_view s) {
  if (s.size() < 3 || s[0] != '\x1b' || s[1] != '[') return 0;
  std::size_t i = 2;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
  return i < s.size() && s[i] == 'm' ? i + 1 : 0;
}

// Runs of SGR sequences joined into one ("ESC[30m ESC[47m" is "ESC[30;47m").
std::string MergeSgr(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = SgrLength(s.substr(i));
    if (n == 0) {
      out += s[i++];
      continue;
    }
    std::string params;
    int count = 0;
    for (; n != 0; i += n, n = SgrLength(s.substr(i)), ++count) {
      // n - 3 drops "ESC[" and "m". An empty parameter means 0 and is written out when joined:
      // "ESC[m ESC[1m" becomes "ESC[0;1m".
      std::string_view p = s.substr(i + 2, n - 3);
      params += (count ? ";" : "") + std::string(p.empty() ? "0" : p);
    }
    // A lone reset takes its shortest form, "ESC[m".
    out += "\x1b[" + (count == 1 && params == "0" ? std::string() : params) + "m";
  }
  return out;
}

// For each index, the first index with the same key.
void FirstAlike(const std::array<std::uint32_t, 256>& keys, std::array<Byte, 256>& first) {
  std::array<Byte, 256> order;
  std::iota(order.begin(), order.end(), Byte{0});
  // Ties go by index, so each run of equal keys starts with its smallest index, which the loop
  // below hands along the run: if 3, 9 and 20 share a key, all three get 3.
  std::sort(order.begin(), order.end(),
            [&](Byte a, Byte b) { return keys[a] != keys[b] ? keys[a] < keys[b] : a < b; });
  for (std::size_t i = 0; i < order.size(); ++i) {
    bool same = i > 0 && keys[order[i]] == keys[order[i - 1]];
    first[order[i]] = same ? first[order[i - 1]] : order[i];
  }
}

// The strings most moves use ("ESC [ %i%p1%d ; %p2%d H") hold nothing but
// Whether `s` has `what` at `i`; for the few bytes compared here a loop
// costs less than the library's comparison.
bool HasAt(std::string_view s, std::size_t i, std::string_view what) {
  if (s.size() - i < what.size()) return false;
  for (std::size_t k = 0; k < what.size(); ++k) {
    if (s[i + k] != what[k]) return false;
  }
  return true;
}

// text, %i and parameters printed in decimal: expanded here, they cost a
// fraction of tiparm. None for any other string.
std::optional<std::string> ExpandPlain(std::string_view cap, int a, int b) {
  std::string out;
  int add = 0;
  for (std::size_t i = 0; i < cap.size();) {
    std::size_t plain = std::min(cap.find('%', i), cap.size());
    out.append(cap, i, plain - i);
    if ((i = plain) == cap.size()) break;
    if (HasAt(cap, i, "%i")) {
      add = 1, i += 2;
    } else if (HasAt(cap, i, "%%")) {
      out += '%', i += 2;
    } else if (HasAt(cap, i, "%p1%d") || HasAt(cap, i, "%p2%d")) {
      out += std::to_string((cap[i + 2] == '1' ? a : b) + add);
      i += 5;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace

// A cursor move tries several strings: each expansion is kept, plain or not.
std::string Expand(const Painter& p, CapField cap, int a, int b) {
  const std::string& text = p.caps.*cap;
  auto field = reinterpret_cast<const char*>(&text) - reinterpret_cast<const char*>(&p.caps);
  std::size_t slot =
      static_cast<std::size_t>(field / 8 * 13 + a * 31 + b * 7) % p.expansions.size();
  Expansion& e = p.expansions[slot];
  if (e.cap != cap || e.a != a || e.b != b) {
    auto plain = ExpandPlain(text, a, b);
    const char* s = plain || text.empty() ? nullptr : tiparm(text.c_str(), a, b);
    e = {cap, a, b, plain ? *std::move(plain) : std::string(s != nullptr ? s : "")};
  }
  return e.text;
}

Rendition RenditionOf(Byte a, ColourMode mode, bool blinkOff) {
  switch (mode) {
    case ColourMode::Sixteen: {
      // Grey on black becomes the terminal's own default colours, not an explicit 7 on 0.
      if (a == 0x07) return {};
      // Bit 7 is either blink or background brightness: 9Fh gives background 12 with blinkOff,
      // otherwise background 4 and blinking.
      int bg = blinkOff ? a >> 4 : (a >> 4) & 7;
      return {AnsiOf(a & 15), AnsiOf(bg), BlinkOf(a, blinkOff)};
    }
    case ColourMode::Eight: {  // bright foregrounds as bold, bright backgrounds dark
      if (a == 0x07) return {};
      Byte attrs = BlinkOf(a, blinkOff) | ((a & 8) ? kBold : 0);
      return {AnsiOf(a & 7), AnsiOf((a >> 4) & 7), attrs};
    }
    case ColourMode::Mono:
      break;
  }
  return MonoHides(a) ? Rendition{} : MonoRendition(a, blinkOff);
}

void SetLooks(Painter& p, bool blinkOff) {
  std::array<std::uint32_t, 256> keys;
  for (int a = 0; a < 256; ++a) {
    const Rendition r = RenditionOf(static_cast<Byte>(a), p.mode, blinkOff);
    p.looks[a] = r;
    p.hides[a] = p.mode == ColourMode::Mono && MonoHides(static_cast<Byte>(a));
    // Adding 1 turns the default colour -1 into 0, and the shifts keep the fields apart. The hides
    // bit is needed because a hidden attribute has the default rendition too and would otherwise
    // share a group with 07h.
    keys[a] =
        static_cast<std::uint32_t>((r.fg + 1) | (r.bg + 1) << 9 | r.attrs << 18 | p.hides[a] << 26);
  }
  FirstAlike(keys, p.sameAttr);
  p.looksBlinkOff = blinkOff;
  p.blank = {p.sameChar[' '], p.sameAttr[0x07]};
}

void SetGlyphs(Painter& p) {
  std::array<std::uint32_t, 256> keys;
  for (int ch = 0; ch < 256; ++ch) {
    auto b = static_cast<Byte>(ch);
    // Without UTF-8, only 20h to 7Eh are sent as they are; control codes, 7Fh and the upper half
    // go through the fallback table.
    const Glyph g = p.utf8                      ? Utf8Glyph(Cp437ToUnicode(b))
                    : (ch >= 0x20 && ch < 0x7F) ? TextGlyph({reinterpret_cast<char*>(&b), 1}, false)
                                                : FallbackGlyph(p.caps, b);
    p.glyphs[ch] = g;
    // Line-drawing glyphs are single bytes, and multiplying by an odd number leaves bit 31 set, so
    // a line-drawing "q" never shares a key with the letter q.
    std::uint32_t key = g.acs ? 1u << 31 : 0;  // UTF-8 glyphs are told apart by their bytes
    for (int i = 0; i < g.size; ++i) key = key * 251 + static_cast<Byte>(g.bytes[i]);
    keys[ch] = key;
  }
  FirstAlike(keys, p.sameChar);
  p.blank = {p.sameChar[' '], p.sameAttr[0x07]};
}

Cell Canonical(const Painter& p, Cell cell) {
  // A hidden cell shows nothing whatever its character, so it counts as a blank.
  if (p.hides[cell.attr]) return p.blank;
  return {p.sameChar[cell.ch], p.sameAttr[cell.attr]};
}

bool IsBlank(const Painter& p, Cell canonical) {
  // Expects a cell that has been through Canonical; a raw cell that merely looks blank may compare
  // unequal.
  return canonical == p.blank;
}

Cell BlankCell(const Painter& p) {
  return p.blank;
}

void SetPen(Pencil& pc, const Painter& p, Rendition want, bool acs) {
  if (pc.penKnown && pc.pen == want && pc.acs == acs) return;
  std::string s;
  bool acsOn = false;  // sgr0 leaves the line-drawing set
  // Only the character set differs, so the rendition is not sent again.
  if (pc.penKnown && pc.pen == want) {
    acsOn = pc.acs;
  } else {
    s = MergeSgr(FullPen(p, want));
    // A step is possible only from a known pen; the full string works from any state.
    if (pc.penKnown) {
      auto step = StepPen(p, pc.pen, want);
      // Lengths are compared after merging, since that is what gets sent, and a tie goes to the
      // step. A step has no sgr0, so the character set stays as it was.
      if (step && MergeSgr(*step).size() <= s.size()) {
        s = MergeSgr(*step);
        acsOn = pc.acs;
      }
    }
  }
  if (acs != acsOn) s += acs ? p.caps.smacs : p.caps.rmacs;
  pc.out += s;
  pc.pen = want;
  pc.acs = acs;
  pc.penKnown = true;
}

void ResetPen(Pencil& pc, const Painter& p) {
  SetPen(pc, p, Rendition{}, false);
}

}  // namespace tome
