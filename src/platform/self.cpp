#include "platform/self.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace tome {

namespace {

// A program run from memory, or deleted since it started, has a name that
// leads to no file, or to another one.
bool NamesSelf(const std::string& path) {
  struct stat named {
  }, self{};
  return stat(path.c_str(), &named) == 0 && stat("/proc/self/exe", &self) == 0 &&
         named.st_dev == self.st_dev && named.st_ino == self.st_ino;
}

}  // namespace

std::string ProgramDirectory() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf) return {};
  const std::string path(buf, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || !NamesSelf(path)) return {};
  return path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace tome
