// Running the command of a program line: the terminal lent to the child,
// a failure told in words, the reader's screen taken back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "programs/program_state.h"
#include "viewer/reader.h"

namespace tome {

// Runs the command of a program line's decoded text, takes the screen back
// and draws it, but for a failure, whose message stays. A line without
// a command runs nothing. Returns at once on a stop, and when the reader is
// to end (a swap that could not be undone). The run's result
// (programs/child.h); nothing for a line without a command.
std::optional<Word> RunProgramLine(Viewer& r, ProgramState& p, std::string_view line);
// Finds the program `name` (code page 437; afterwards the path that ran)
// and runs it with the parameter text; the run's result.
Word RunProgram(Viewer& r, ProgramState& p, std::string& name, const std::string& parameters,
                bool noSwap);

}  // namespace tome
