// --dump: the source of the manual that a set of document blocks holds, such
// that building it again gives the same blocks.
#pragma once

#include <string>

#include "builder/blocks.h"

namespace tome {

std::string DumpSource(const DocBlocks& b);

}  // namespace tome
