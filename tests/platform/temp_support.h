// A temporary folder for the platform tests, and reading back what was
// written to a file.
#pragma once

#include <filesystem>
#include <string>

namespace tome::test {

// A fresh folder under the system's temporary directory, removed with all
// it holds when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::string ReadWhole(const std::string& path);

}  // namespace tome::test
