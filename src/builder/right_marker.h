// Whether a tab for eight blanks leaves the right-edge marker of a wide line
// as it was, at every horizontal offset.
#pragma once

#include <string_view>
#include <vector>

#include "builder/line_coder.h"

namespace tome {

bool SameRightMarker(std::string_view text, const std::vector<Step>& steps, int margin,
                     std::uint8_t pageBreak);

}  // namespace tome
