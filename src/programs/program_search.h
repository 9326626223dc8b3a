// Finding the program a program line names.
#pragma once

#include <string>
#include <string_view>

namespace tome {

struct FoundProgram {
  std::string path;  // what to run: the name unchanged when nothing was found
  bool found = false;
};

// True for a name with a "/": it names a file from the current directory.
bool WrittenAsPath(std::string_view name);

// A name with a "/" is taken as written, from the current directory;
// any other is looked for in each directory of `path` (split at ":", an
// empty entry being the current directory; an empty `path` has none) and
// runs by its absolute path. Only regular files that may be executed are
// taken. A name without a "." is then tried with ".com" and with ".exe"
// added, each over the whole search.
FoundProgram FindProgram(const std::string& name, std::string_view path);

}  // namespace tome
