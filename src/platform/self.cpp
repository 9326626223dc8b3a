/*
 * Cuts the running program's folder out of the path that Linux's /proc/self/exe link holds.
 */
#include "platform/self.h"

#include <unistd.h>

#include <climits>

namespace tome {

std::string ProgramDirectory() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
  // A count that fills the buffer may mean a path cut short, so it gives no folder.
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf) return {};
  const std::string path(buf, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace tome
