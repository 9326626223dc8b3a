// The tome-build command line.
#pragma once

#include <ostream>

namespace tome {

// Runs tome-build with its arguments; the result is the exit status.
int RunBuilder(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace tome
