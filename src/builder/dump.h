// --dump: the source of the manual that a set of document blocks holds, such
// that building it again gives the same blocks. Blocks that break the format
// are refused with the reason, and each line is cut where the reader stops
// showing it.
#pragma once

#include <string>

#include "builder/blocks.h"

namespace tome {

bool DumpSource(const DocBlocks& b, std::string& out, std::string& error);

}  // namespace tome
