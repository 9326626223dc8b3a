// What a program search asks of a file, and where a relative path leads.
#pragma once

#include <string>

namespace tome {

// A regular file that this process may execute (links followed).
bool IsExecutableFile(const std::string& path);

// `path` from the current directory, with "." and repeated "/" dropped
// and ".." kept, so that it names the file `path` names however links lie;
// empty when the current directory is unknown.
std::string AbsolutePath(const std::string& path);

}  // namespace tome
