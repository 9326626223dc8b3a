// Choosing the 128 phrases for one manual: candidates by estimated saving,
// optimal parses, actual use re-counted, weak entries replaced.
#pragma once

#include <string>
#include <vector>

#include "builder/line_coder.h"

namespace tome {

// The lines that may use phrases, each once (identical lines are stored
// once). Their `phrases` member is ignored. pageBreak never goes into a
// phrase. The result has 128 entries of 2 to 6 characters, longest first.
std::vector<std::string> ChoosePhrases(const std::vector<LineSpec>& lines, std::uint8_t pageBreak);

}  // namespace tome
