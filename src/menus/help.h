// The help window: the file HELP.DOC, found once at start-up, shown in a
// full-screen frame with the key names highlighted.
#pragma once

#include <string>
#include <string_view>

#include "viewer/reader.h"

namespace tome {

constexpr const char* kHelpFileName = "HELP.DOC";

// The help file along a search path: the current directory, then "." and
// each directory of `path` (split at ":"). Gives the absolute path of the
// first regular file found, or an empty string.
std::string FindHelpFile(std::string_view path);
// An installed help file: beside the program in `programDir`, or in the
// share/tome folder of the installation it belongs to.
std::string FindInstalledHelpFile(const std::string& programDir);
// Start-up: sets HelpFilePath and HelpFileFound from the environment's PATH,
// then from where the program is installed.
void LocateHelpFile(Reader& r);
void HelpWindow(Reader& r);

}  // namespace tome
