// The launcher for the program lines on the current page (key X).
#pragma once

#include "viewer/reader.h"

namespace tome {

void ProgramLauncher(Reader& r);

}  // namespace tome
