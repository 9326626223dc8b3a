#include "platform/executable.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <string_view>
#include <vector>

#include "platform/paths.h"

namespace tome {

namespace {

// An absolute path with "." dropped and repeated "/" made one. A ".." stays:
// after a link it leads elsewhere than the name before it suggests, and the
// file run must be the one that was checked.
std::string Normal(std::string_view path) {
  std::vector<std::string_view> parts;
  for (std::size_t from = 0; from <= path.size();) {
    const std::size_t slash = std::min(path.find('/', from), path.size());
    const std::string_view part = path.substr(from, slash - from);
    if (!part.empty() && part != ".") parts.push_back(part);
    from = slash + 1;
  }
  std::string normal;
  for (std::string_view part : parts) normal.append("/").append(part);
  return normal.empty() ? "/" : normal;
}

}  // namespace

bool IsExecutableFile(const std::string& path) {
  if (!IsRegularFile(path)) return false;
  // The effective ids decide, as they do for exec.
  return faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return Normal(path);
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return {};
  // An empty `path` gives the current directory itself.
  return Normal(std::string(cwd) + "/" + path);
}

}  // namespace tome
