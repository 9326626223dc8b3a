#include "platform/paths.h"

#include <sys/stat.h>

#include <cstdlib>

namespace tome {

namespace {

std::string InDirectory(std::string_view dir, const std::string& name) {
  if (dir.empty()) dir = ".";
  return std::string(dir) + (dir.back() == '/' ? "" : "/") + name;
}

}  // namespace

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string_view PathVariable() {
  const char* path = std::getenv("PATH");
  return path != nullptr ? path : "";
}

std::string WithHomeFolder(const std::string& name, std::string_view home) {
  if (home.empty() || !name.starts_with("~/")) return name;
  return std::string(home) + name.substr(1);
}

std::string WithHomeFolder(const std::string& name) {
  const char* home = std::getenv("HOME");
  return WithHomeFolder(name, home != nullptr ? home : "");
}

std::vector<std::string> SearchPath(std::string_view path, const std::string& name) {
  std::vector<std::string> found;
  for (std::size_t from = 0; !path.empty();) {
    const std::size_t colon = path.find(':', from);
    found.push_back(InDirectory(path.substr(from, colon - from), name));
    if (colon == std::string_view::npos) break;
    from = colon + 1;
  }
  return found;
}

}  // namespace tome
