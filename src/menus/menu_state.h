// What the menus layer keeps in a reader: the section menu's selection and
// the help file found at start-up.
#pragma once

#include <string>
#include <string_view>

#include "console/cell.h"

namespace tome {

// The section menu, from one opening to the next.
struct MenuState {
  Byte MenuSelection = 1;  // the current entry
};

// The help file found at start-up.
struct HelpState {
  std::string HelpFilePath;  // absolute path, empty when none was found
  std::string ProgramDir;    // where the program lies; empty: no installed help looked for
  std::string_view BuiltIn;  // shown when no file was found; empty: the message instead
};

inline bool HelpFileFound(const HelpState& h) {
  return !h.HelpFilePath.empty();
}

}  // namespace tome
