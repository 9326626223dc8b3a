// The help window: the file HELP.DOC, found once at start-up, shown in a
// full-screen frame with the key names highlighted.
#pragma once

#include <string>
#include <string_view>

#include "menus/menu_state.h"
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
// Start-up: sets HelpFilePath from the environment's PATH, then from where
// the program is installed, and tells the title bar whether one was found.
void LocateHelpFile(Viewer& r, HelpState& h);
// The window (or the message that there is no help file) until a key; gives
// the key that closed it, Key::Stop for a stop.
Key ShowHelp(Viewer& r, const HelpState& h);

}  // namespace tome
