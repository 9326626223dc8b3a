// Display columns of an ordinary line as the reader's page counts them, and
// the one form of its tabs that a build and the rebuild of its dump agree on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "doc/document.h"

namespace tome {

// at[i]: the column (0-based, margin included) where byte i starts;
// at[t.size()]: the line's width. The prefix takes no columns.
std::vector<int> Columns(std::string_view t, std::size_t prefix, int margin, Byte pageBreak);

// The characters GetLine gives for the line, a tab being eight.
std::size_t ExpandedSize(std::string_view t);

// Turns into eight blanks every tab that the screen cannot tell from them;
// only a tab that reaches past column 80 stays 09h. Idempotent.
void NormaliseTabs(std::string& t, int margin, Byte pageBreak);

}  // namespace tome
