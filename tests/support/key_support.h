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

}  // namespace tome
