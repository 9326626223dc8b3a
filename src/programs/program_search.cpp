#include "programs/program_search.h"

#include <optional>
#include <vector>

#include "platform/executable.h"

namespace tome {

namespace {

constexpr const char* kSuffixes[] = {"", ".com", ".exe"};

std::string InDirectory(std::string_view dir, const std::string& name) {
  if (dir.empty()) dir = ".";
  return std::string(dir) + (dir.back() == '/' ? "" : "/") + name;
}

std::vector<std::string> Candidates(const std::string& name, std::string_view path) {
  if (WrittenAsPath(name)) return {name};
  std::vector<std::string> found;
  for (std::size_t from = 0; !path.empty();) {
    const std::size_t colon = path.find(':', from);
    found.push_back(InDirectory(path.substr(from, colon - from), name));
    if (colon == std::string_view::npos) break;
    from = colon + 1;
  }
  return found;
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
