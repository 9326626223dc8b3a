// The arguments every Linux program answers before it starts: --help and
// --version; and --mouse. Any other argument is the colour scheme's business.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "doc/document.h"

namespace tome {

// The text to print for a lone --help or --version, or an empty string when
// the arguments ask for neither. `program` is the name the reader was run by.
std::string InfoArgumentText(const std::vector<std::string>& args, std::string_view program,
                             const DocHeader& h);

// Whether the mouse is wanted: --mouse among the arguments (taken out of
// them, so the scheme sees only its own) or TOME_MOUSE=1 (`env`, nullptr
// when unset).
bool TakeMouseOption(std::vector<std::string>& args, const char* env);

}  // namespace tome
