// Where the running program lies, for the files installed beside it.
#pragma once

#include <string>

namespace tome {

// The folder of the running executable (symbolic links resolved), or an
// empty string when the system does not say or the program lies in no folder
// (run from memory, or deleted).
std::string ProgramDirectory();

}  // namespace tome
