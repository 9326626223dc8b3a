// The keys GetKey gives: a character, or the PC scan code of a key without
// one (an extended key), as one value; and the names of the codes the
// program acts on.
#pragma once

#include "console/cell.h"

namespace tome {

// One key as GetKey hands it out. Plain: `code` is the character typed.
// Extended: `code` is the BIOS scan code of a key without a character.
// Resize and Stop are not keys but the two events every loop that waits for
// a key must answer (see GetKey).
struct Key {
  enum class Kind : Byte { Plain, Extended, Resize, Stop };
  Kind kind = Kind::Plain;
  Byte code = 0;

  static const Key Resize;
  static const Key Stop;

  constexpr bool plain() const { return kind == Kind::Plain; }
  constexpr bool extended() const { return kind == Kind::Extended; }
  constexpr bool stops() const { return kind == Kind::Stop; }
  constexpr bool operator==(const Key&) const = default;
};

inline constexpr Key Key::Resize{Key::Kind::Resize, 0};
inline constexpr Key Key::Stop{Key::Kind::Stop, 0};

constexpr Key Plain(Byte ch) {
  return {Key::Kind::Plain, ch};
}
constexpr Key Extended(Byte scan) {
  return {Key::Kind::Extended, scan};
}

namespace key {
// Plain keys.
constexpr Byte kCtrlC = 0x03;
constexpr Byte kBackspace = 0x08;
constexpr Byte kTab = 0x09;
constexpr Byte kCtrlL = 0x0C;
constexpr Byte kEnter = 0x0D;
constexpr Byte kCtrlS = 0x13;
constexpr Byte kEsc = 0x1B;
// Extended keys.
constexpr Byte kShiftTab = 0x0F;
constexpr Byte kAltC = 0x2E;
constexpr Byte kF1 = 0x3B;
constexpr Byte kF2 = 0x3C;
constexpr Byte kF10 = 0x44;
constexpr Byte kHome = 0x47;
constexpr Byte kUp = 0x48;
constexpr Byte kPgUp = 0x49;
constexpr Byte kLeft = 0x4B;
constexpr Byte kRight = 0x4D;
constexpr Byte kEnd = 0x4F;
constexpr Byte kDown = 0x50;
constexpr Byte kPgDn = 0x51;
constexpr Byte kIns = 0x52;
constexpr Byte kDel = 0x53;
constexpr Byte kShiftF1 = 0x54;
constexpr Byte kShiftF3 = 0x56;
constexpr Byte kAltF1 = 0x68;
constexpr Byte kCtrlLeft = 0x73;
constexpr Byte kCtrlRight = 0x74;
constexpr Byte kCtrlEnd = 0x75;
constexpr Byte kCtrlPgDn = 0x76;
constexpr Byte kCtrlHome = 0x77;
constexpr Byte kCtrlPgUp = 0x84;
}  // namespace key

// A key folded to upper case, letters a to z only; extended codes fold too,
// as the command loop and the menus expect (Ctrl-Right 74h acts as
// Shift-F1 54h, Alt-F1 68h as Up 48h).
constexpr Byte FoldKey(Byte c) {
  return (c >= 'a' && c <= 'z') ? static_cast<Byte>(c - 32) : c;
}
constexpr Key FoldKey(Key k) {
  return {k.kind, FoldKey(k.code)};
}

}  // namespace tome
