#include "programs/program_search.h"

#include <optional>
#include <vector>

#include "platform/executable.h"
#include "platform/paths.h"

namespace tome {

namespace {

constexpr const char* kSuffixes[] = {"", ".com", ".exe"};

std::vector<std::string> Candidates(const std::string& name, std::string_view path) {
  if (WrittenAsPath(name)) return {name};
  return SearchPath(path, name);
}

std::optional<std::string> FirstExecutable(const std::string& name, std::string_view path) {
  for (const std::string& candidate : Candidates(name, path)) {
    if (IsExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace

bool WrittenAsPath(std::string_view name) {
  return name.find('/') != std::string_view::npos;
}

FoundProgram FindProgram(const std::string& name, std::string_view path) {
  if (name.empty()) return {name, false};
  const bool dotted = name.find('.') != std::string::npos;
  for (const char* suffix : kSuffixes) {
    if (*suffix != '\0' && dotted) break;
    const std::optional<std::string> hit = FirstExecutable(name + suffix, path);
    if (!hit) continue;
    const std::string full = WrittenAsPath(name) ? std::string() : AbsolutePath(*hit);
    return {full.empty() ? *hit : full, true};
  }
  return {name, false};
}

}  // namespace tome
