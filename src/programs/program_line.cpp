#include "programs/program_line.h"

#include <algorithm>
#include <cctype>

#include "doc/format.h"

namespace tome {

namespace {

constexpr int kOptionSlots = 2;

void SetOption(ProgramCommand& command, char letter) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (upper == 'P') command.noPause = true;
  if (upper == 'S') command.noSwap = true;
}

// Each slot skips blanks and takes "-" and the letter after it; any other
// text ends the options, though the second slot still skips its blanks.
std::size_t ReadOptions(ProgramCommand& command, std::string_view line) {
  std::size_t i = kProgramTag.size();
  for (int slot = 0; slot < kOptionSlots; ++slot) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i + 1 >= line.size() || line[i] != '-') continue;
    SetOption(command, line[i + 1]);
    i += 2;
  }
  return i;
}

}  // namespace

std::optional<ProgramCommand> ParseProgramLine(std::string_view line) {
  ProgramCommand parsed;
  const std::size_t colon = line.find(':', ReadOptions(parsed, line));
  if (colon == std::string_view::npos) return std::nullopt;
  // The command is at least one character: a "]" right after the colon is in it.
  const std::size_t close = line.find(']', colon + 2);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view command = line.substr(colon + 1, close - colon - 1);
  const std::size_t blank = command.find(' ');
  parsed.name = command.substr(0, blank);
  if (blank == std::string_view::npos) return parsed;
  std::string_view rest = command.substr(blank);
  rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
  parsed.parameters = rest.substr(0, kMaxParameterText);
  return parsed;
}

std::vector<std::string> SplitArguments(std::string_view parameters) {
  std::vector<std::string> args;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : parameters) {
    if (c == ' ' && !quoted) {
      if (inWord) args.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      inWord = true;
      if (c == '"')
        quoted = !quoted;
      else
        word += c;
    }
  }
  if (inWord) args.push_back(std::move(word));
  return args;
}

}  // namespace tome
