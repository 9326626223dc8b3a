// Temporary folders, working directories and environment variables that a
// test changes and gives back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tome::test {

// A fresh folder under the system's temporary directory, removed with all
// it holds when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // The path of `name` in the folder.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  // Writes a file (folders on the way are made) and gives its path.
  std::filesystem::path Write(const std::string& relative, std::string_view contents) const;

 private:
  std::filesystem::path path_;
};

// The whole contents of a file; empty when it cannot be read.
std::string ReadWhole(const std::string& path);

// The working directory changed for the object's life.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::filesystem::path& dir);
  ~ScopedCwd();
  ScopedCwd(const ScopedCwd&) = delete;
  ScopedCwd& operator=(const ScopedCwd&) = delete;

 private:
  std::filesystem::path old_;
};

// An environment variable set for the object's life.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace tome::test
