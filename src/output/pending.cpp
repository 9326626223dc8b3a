// Not there yet: each does nothing until its subsystem fills it in.
#include "output/output.h"

namespace tome {

void PrintText(Reader&) {}

}  // namespace tome
