// Finding HELP.DOC at start-up.
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "menus/help.h"

namespace tome {

namespace {

bool IsRegularFile(const std::string& candidate) {
  struct stat info {};
  return stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Absolute(const std::string& candidate) {
  std::unique_ptr<char, decltype(&std::free)> full(realpath(candidate.c_str(), nullptr),
                                                   &std::free);
  return full ? std::string(full.get()) : std::string();
}

// An empty entry of a search path is the current directory.
std::string InDirectory(std::string_view dir) {
  if (dir.empty()) dir = ".";
  std::string candidate(dir);
  if (candidate.back() != '/') candidate += '/';
  return candidate + kHelpFileName;
}

}  // namespace

std::string FindHelpFile(std::string_view path) {
  if (IsRegularFile(kHelpFileName)) return Absolute(kHelpFileName);
  const std::string list = ".:" + std::string(path);
  std::size_t from = 0;
  for (;;) {
    const std::size_t colon = list.find(':', from);
    const std::string candidate = InDirectory(std::string_view(list).substr(from, colon - from));
    if (IsRegularFile(candidate)) return Absolute(candidate);
    if (colon == std::string::npos) return {};
    from = colon + 1;
  }
}

std::string FindInstalledHelpFile(const std::string& programDir) {
  if (programDir.empty()) return {};
  for (const char* dir : {"", "/../share/tome"}) {
    const std::string candidate = programDir + dir + "/" + kHelpFileName;
    if (IsRegularFile(candidate)) return Absolute(candidate);
  }
  return {};
}

void LocateHelpFile(Reader& r) {
  const char* path = std::getenv("PATH");
  r.help.HelpFilePath = FindHelpFile(path != nullptr ? path : "");
  if (r.help.HelpFilePath.empty()) r.help.HelpFilePath = FindInstalledHelpFile(r.help.ProgramDir);
}

}  // namespace tome
