// What a program line asks to run: its options, the program's name and its
// parameter text, and the parameter text split into arguments.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tome {

// The command tail's room: the parameter text is cut to it.
constexpr std::size_t kMaxParameterText = 126;

struct ProgramCommand {
  std::string name;        // as written, case kept; empty after "[X: "
  std::string parameters;  // leading blanks removed, cut to kMaxParameterText
  bool noPause = false;    // -P: back to the page without "Press any key"
  bool noSwap = false;     // -S: the child runs with the reader as it is
};

// Reads "[X options label:command]" from the line's decoded text. Nothing
// when the line has no ":" after its options or no "]" after its command.
std::optional<ProgramCommand> ParseProgramLine(std::string_view line);

// The parameter text as the child's arguments: split at blanks, a pair of
// double quotes keeping blanks inside one argument (the quotes themselves
// dropped, "" an empty argument). Nothing else is special.
std::vector<std::string> SplitArguments(std::string_view parameters);

}  // namespace tome
