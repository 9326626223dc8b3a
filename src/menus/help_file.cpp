// Finding HELP.DOC at start-up.
#include <cstdlib>
#include <memory>

#include "menus/help.h"
#include "platform/paths.h"

namespace tome {

namespace {

std::string Absolute(const std::string& candidate) {
  // With a null second argument realpath returns memory from malloc, so the pointer is given free
  // as its deleter.
  std::unique_ptr<char, decltype(&std::free)> full(realpath(candidate.c_str(), nullptr),
                                                   &std::free);
  // When the path cannot be resolved the result is empty, which callers take as no help file
  // found.
  return full ? std::string(full.get()) : std::string();
}

}  // namespace

std::string FindHelpFile(std::string_view path) {
  if (IsRegularFile(kHelpFileName)) return Absolute(kHelpFileName);
  for (const std::string& candidate : SearchPath(".:" + std::string(path), kHelpFileName)) {
    if (IsRegularFile(candidate)) return Absolute(candidate);
  }
  return {};
}

std::string FindInstalledHelpFile(const std::string& programDir) {
  if (programDir.empty()) return {};
  // For a program in /opt/tome/bin the second candidate is /opt/tome/bin/../share/tome/HELP.DOC,
  // which Absolute resolves to /opt/tome/share/tome/HELP.DOC when no links are involved.
  for (const char* dir : {"", "/../share/tome"}) {
    const std::string candidate = programDir + dir + "/" + kHelpFileName;
    if (IsRegularFile(candidate)) return Absolute(candidate);
  }
  return {};
}

void LocateHelpFile(Viewer& r, HelpState& h) {
  h.HelpFilePath = FindHelpFile(PathVariable());
  // ProgramDir must be set before this call, or the installed places are skipped.
  if (h.HelpFilePath.empty()) h.HelpFilePath = FindInstalledHelpFile(h.ProgramDir);
  r.start.HelpFileFound = HelpFileFound(h);
}

}  // namespace tome
