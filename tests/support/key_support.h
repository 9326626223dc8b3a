// How the tests show a Key when a comparison fails: "X48" for an extended
// key (hex scan code), "A13" for a plain one (decimal), as the key probe logs.
#pragma once

#include <cstdio>
#include <ostream>

#include "console/keycodes.h"

namespace tome {

inline void PrintTo(const Key& k, std::ostream* os) {
  char text[8];
  switch (k.kind) {
    case Key::Kind::Plain:
      std::snprintf(text, sizeof text, "A%d", k.code);
      break;
    case Key::Kind::Extended:
      std::snprintf(text, sizeof text, "X%02X", k.code);
      break;
    case Key::Kind::Resize:
      std::snprintf(text, sizeof text, "Resize");
      break;
    case Key::Kind::Stop:
      std::snprintf(text, sizeof text, "Stop");
      break;
    case Key::Kind::Mouse:
      std::snprintf(text, sizeof text, "Mouse");
      break;
  }
  *os << text;
}

namespace test {

// A mouse report as the decoder makes one: a button at a cell, pressed
// unless `release`.
inline Key MouseAt(MouseReport::Button button, int col = 1, int row = 1, bool release = false) {
  MouseReport m;
  m.button = button;
  m.col = static_cast<Word>(col);
  m.row = static_cast<Word>(row);
  m.release = release;
  return MouseKey(m);
}
inline Key WheelDown() {
  return MouseAt(MouseReport::Button::WheelDown);
}
inline Key WheelUp() {
  return MouseAt(MouseReport::Button::WheelUp);
}
inline Key ClickAt(int col, int row) {
  return MouseAt(MouseReport::Button::Left, col, row);
}

}  // namespace test

}  // namespace tome
