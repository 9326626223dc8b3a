// What the terminal back end reads from the terminal's terminfo entry.
#pragma once

#include <optional>
#include <string>

#include "console/terminal_paint.h"

namespace tome {

// Loads the entry of terminal type `term` for the terminal on `fd`; false
// with the reason when it is unknown or cannot move the cursor.
bool LoadEntry(const char* term, int fd, std::string& refusal);
void UnloadEntry();

// A string capability with its padding removed; none when absent.
std::optional<std::string> Capability(const std::string& name);

// The strings and flags the painter uses.
TermCaps ReadTermCaps();

// Colours unless the terminal has none or NO_COLOR is set: 16 when it has
// them, else 8 with bright foregrounds bold.
ColourMode ColourModeFor(const TermCaps& caps);

}  // namespace tome
