// Not there yet: X does nothing until the launcher is written.
#include "menus/launcher.h"

namespace tome {

void ProgramLauncher(Reader&) {}

}  // namespace tome
