/*
 * Gives the platform tests a scratch folder that lives as long as its object, and a binary read of
 * a whole file.
 */
#include "platform/temp_support.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tome::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tome-platform.XXXXXX").string();
  // mkdtemp makes the folder and writes its real name over the six X's, so it needs the string's
  // own writable buffer.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload reports a failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tome::test
