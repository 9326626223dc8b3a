// The two arguments every Linux program answers before it starts: --help and
// --version. Any other argument is the colour scheme's business.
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

}  // namespace tome
