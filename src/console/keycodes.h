// The events GetKey gives: a character, or the PC scan code of a key without
// one (an extended key), as one value, and the events that are not keys;
// and the names of the codes the program acts on.
#pragma once

#include "console/cell.h"

namespace tome {

// Why the loops unwind, the one flag they all heed: the break request
// (SIGINT, SIGTERM, SIGHUP, the terminal gone) ends the program with "^C"
// and exit code 255, a quit where no key reaches it (Q at the too-small
// notice) with 0, and an exit the program asked for (RequestExit) with the
// code it gave.
enum class StopRequest : Byte { None, Break, Quit, Exit };

// Modifier flags, numbered as xterm numbers them (its parameter minus one).
enum : Byte { kModShift = 1, kModAlt = 2, kModCtrl = 4 };

// What a terminal's mouse report says: the button pressed or let go (None:
// a release that names no button, or a move with none held), the wheel
// turned (presses only), the modifiers held and the cell, 1-based.
struct MouseReport {
  enum class Button : Byte { None, Left, Middle, Right, WheelUp, WheelDown };
  Button button = Button::None;
  bool release = false;
  bool motion = false;
  Byte mods = 0;
  Word col = 0, row = 0;
  constexpr bool operator==(const MouseReport&) const = default;
};

// One input event, and so one key as GetKey hands it out. Plain: `code` is
// the character typed. Extended: `code` is the BIOS scan code of a key
// without a character. Resize and Stop are not keys but the two events
// every loop that waits for a key must answer (see GetKey); from a back end
// they carry the new height and the reason, GetKey hands out the bare
// constants. Mouse carries a report.
struct Key {
  enum class Kind : Byte { Plain, Extended, Resize, Stop, Mouse };
  Kind kind = Kind::Plain;
  Byte code = 0;
  int rows = 0;                         // Resize: the terminal's new height (24..255)
  int cols = kScreenCols;               // and width (80..255)
  StopRequest why = StopRequest::None;  // Stop
  MouseReport mouse;                    // Mouse

  static const Key Resize;
  static const Key Stop;

  constexpr bool plain() const { return kind == Kind::Plain; }
  constexpr bool extended() const { return kind == Kind::Extended; }
  constexpr bool stops() const { return kind == Kind::Stop; }
  constexpr bool operator==(const Key&) const = default;
};

// Built member by member: an initializer list that leaves out the mouse
// report is a warning.
constexpr Key MakeKey(Key::Kind kind, Byte code = 0) {
  Key k;
  k.kind = kind;
  k.code = code;
  return k;
}

inline constexpr Key Key::Resize = MakeKey(Key::Kind::Resize);
inline constexpr Key Key::Stop = MakeKey(Key::Kind::Stop);

constexpr Key Plain(Byte ch) {
  return MakeKey(Key::Kind::Plain, ch);
}
constexpr Key Extended(Byte scan) {
  return MakeKey(Key::Kind::Extended, scan);
}
// The events as a back end hands them over.
constexpr Key ResizeTo(int rows, int cols = kScreenCols) {
  Key k = Key::Resize;
  k.rows = rows;
  k.cols = cols;
  return k;
}
constexpr Key StopFor(StopRequest why) {
  Key k = Key::Stop;
  k.why = why;
  return k;
}
constexpr Key MouseKey(const MouseReport& report) {
  Key k = MakeKey(Key::Kind::Mouse);
  k.mouse = report;
  return k;
}

namespace key {
// Plain keys.
constexpr Byte kCtrlB = 0x02;
constexpr Byte kCtrlC = 0x03;
constexpr Byte kCtrlD = 0x04;
constexpr Byte kCtrlF = 0x06;
constexpr Byte kBackspace = 0x08;
constexpr Byte kTab = 0x09;
constexpr Byte kCtrlL = 0x0C;
constexpr Byte kEnter = 0x0D;
constexpr Byte kCtrlS = 0x13;
constexpr Byte kCtrlU = 0x15;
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
  k.code = FoldKey(k.code);
  return k;
}

// A notch of the wheel as the key it moves a highlight like: Down or Up;
// any other event as it is.
constexpr Key WheelAsArrow(const Key& k) {
  if (k.kind != Key::Kind::Mouse) return k;
  if (k.mouse.button == MouseReport::Button::WheelDown) return Extended(key::kDown);
  if (k.mouse.button == MouseReport::Button::WheelUp) return Extended(key::kUp);
  return k;
}

}  // namespace tome
