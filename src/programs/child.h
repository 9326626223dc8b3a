// Starting the child of a program line, whether or not the reader is
// swapped out around it: the child's arguments, and how the start went as
// the run's result.
#pragma once

#include <string>
#include <vector>

#include "console/cell.h"
#include "platform/process.h"

namespace tome {

// How a run went.
constexpr Word kRunStarted = 0;     // whatever the child's exit status
constexpr Word kRunNotSwapped = 1;  // the reader could not go out, so nothing ran
constexpr Word kRunNotFound = 2;
constexpr Word kRunRefused = 5;
constexpr Word kRunNoMemory = 8;  // or too long a command

// The child's argument vector: `path`, then the parameter text's arguments.
std::vector<std::string> ChildArguments(const std::string& path, const std::string& parameters);
// The result for how a start went: started when the child ran; not found,
// no memory, else refused.
Word StartResult(const ChildResult& child);
// Runs the program at `path` (UTF-8) with the parameter text and waits for
// it; the StartResult.
Word StartChild(const std::string& path, const std::string& parameters);

}  // namespace tome
