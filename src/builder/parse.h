// Reading a manual source: directives, text lines with their markup, painted
// lines and the menu screen, with every refusal the format names.
#pragma once

#include <string_view>

#include "builder/manual.h"

namespace tome {

struct ParseResult {
  Manual manual;
  Diagnostics errors;  // in source order; empty when the source is sound
};

ParseResult ParseManual(std::string_view source);

}  // namespace tome
