// Looking for a file by name: what a name leads to, and the directories of
// a search path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tome {

// A regular file stands at `path` (links followed).
bool IsRegularFile(const std::string& path);

// The value of PATH; empty when it is not set.
std::string_view PathVariable();

// `name` in each directory of the search path `path`, in its order: split
// at ":", an empty entry being the current directory. An empty `path` has
// no directory at all.
std::vector<std::string> SearchPath(std::string_view path, const std::string& name);

// A name typed as a shell takes it: a leading "~/" is the folder `home`
// (the value of HOME when not given). Unchanged without a home folder.
std::string WithHomeFolder(const std::string& name, std::string_view home);
std::string WithHomeFolder(const std::string& name);

}  // namespace tome
