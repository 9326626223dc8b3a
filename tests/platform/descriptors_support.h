// Which descriptors a child program gets: for the tests that check that
// none of ours leak into it. Header only, so that other test folders can
// use it too.
#pragma once

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/process.h"

namespace tome::test {

// What a descriptor of ours refers to, as /proc names it: "pipe:[4711]",
// "/dev/pts/3".
inline std::string DescriptorTarget(int fd) {
  char target[PATH_MAX];
  std::string link = "/proc/self/fd/" + std::to_string(fd);
  ssize_t n = readlink(link.c_str(), target, sizeof target);
  return n < 0 ? "" : std::string(target, static_cast<std::size_t>(n));
}

// The descriptors of a program run by RunChild, with what each refers to.
inline std::map<int, std::string> ChildDescriptors() {
  std::string listing = (std::filesystem::temp_directory_path() / "tome-fds.XXXXXX").string();
  int fd = mkostemp(listing.data(), O_CLOEXEC);
  if (fd < 0) return {};
  close(fd);
  ChildResult run =
      RunChild("/bin/sh",
               {"sh", "-c", "find /proc/$$/fd/ -mindepth 1 -printf '%f %l\\n' > \"$0\"", listing});
  std::map<int, std::string> fds;
  std::ifstream in(listing);
  std::string target;
  while (run.exitCode == 0 && in >> fd && std::getline(in >> std::ws, target)) fds[fd] = target;
  unlink(listing.c_str());
  return fds;
}

}  // namespace tome::test
