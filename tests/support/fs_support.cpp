// Temporary folders and scoped process state for the tests.
#include "support/fs_support.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tome::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tome-test-XXXXXX").string();
  // The X's in pattern are replaced in place by what makes the name unique; path_ takes the name
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::Write(const std::string& relative, std::string_view contents) const {
  const std::filesystem::path file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  // The stream is a temporary, closed at the end of this statement, so the contents are written
  // out before the path is returned.
  std::ofstream(file, std::ios::binary) << contents;
  return file;
}

// The old directory is saved before the change. If the change throws, no object exists and nothing
// has to be restored.
ScopedCwd::ScopedCwd(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

ScopedCwd::~ScopedCwd() {
  std::error_code ignored;
  std::filesystem::current_path(old_, ignored);
}

// The name is kept as a pointer, so its characters must outlive this object; a literal does.
ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  // The old value is copied because setenv may invalidate what getenv returned. A variable that
  // was unset leaves old_ without a value and is unset again at the end, which differs from being
  // set to nothing.
  if (const char* old = std::getenv(name)) old_ = old;
  setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (old_) {
    setenv(name_, old_->c_str(), 1);
  } else {
    unsetenv(name_);
  }
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tome::test
