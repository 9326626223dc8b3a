// Running the command of a program line: the terminal lent to the child,
// a failure told in words, the reader's screen taken back.
#pragma once

#include <string>
#include <string_view>

#include "platform/process.h"
#include "viewer/reader.h"

namespace tome {

// Runs the command of a program line's decoded text, takes the screen back
// and draws it: true then. False when it did not: a line without a command
// runs nothing, a failure leaves its message standing, and it returns at
// once on a stop and when the reader is to end (a swap that could not be
// undone).
bool RunProgramLine(Reader& r, std::string_view line);
// Finds the program `name` (code page 437; afterwards the path that ran)
// and runs it with the parameter text; sets RunResult.
void RunProgram(Reader& r, std::string& name, const std::string& parameters, bool noSwap);
// Runs the program at `path` (UTF-8) with the reader as it is; sets RunResult.
void RunWithoutSwap(Reader& r, const std::string& path, const std::string& parameters);

// The child's argument vector: `path`, then the parameter text's arguments.
std::vector<std::string> ChildArguments(const std::string& path, const std::string& parameters);
// RunResult for how a start went: 0 when the child ran, whatever its exit
// status; 2 not found, 8 no memory or too long a command; any other refusal 5.
Word StartResult(const ChildResult& child);

}  // namespace tome
