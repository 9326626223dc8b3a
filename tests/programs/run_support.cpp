/*
 * Sets up a temporary folder in which the tests' program lines run: programs go to bin/, the only
 * folder on PATH, and what they write is read back from run/, the current directory.
 */
#include "programs/run_support.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tome::test {

namespace {

std::filesystem::path Made(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  return folder;
}

// Owner only, because the swap file's folder is passed over when others may enter it.
std::filesystem::path Private(const std::filesystem::path& folder) {
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  return folder;
}

}  // namespace

RunSession::RunSession(int rows, bool colour)
    : Session(rows, colour),
      path("PATH", Made(dir.path() / "bin").string()),
      swapFolder("XDG_RUNTIME_DIR", Private(Made(dir.path() / "swap")).string()),
      cwd(Made(dir.path() / "run")) {}

std::string RunSession::Program(const std::string& name, const std::string& text) {
  const std::string file = dir.Write("bin/" + name, text).string();
  chmod(file.c_str(), 0755);
  return file;
}

std::string RunSession::Output(const std::string& name) const {
  std::ifstream in(dir.path() / "run" / name, std::ios::binary);
  // Tells a file never written from an empty one.
  if (!in) return "missing";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tome::test
