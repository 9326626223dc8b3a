// Which descriptors a child program gets: for the tests that check that
// none of ours leak into it. Header only, so that other test folders can
// use it too.
#pragma once

#include <limits.h>
#include <unistd.h>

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

// The descriptors of a program run by RunChild, with what each refers to;
// `listing` is a file for it to write them to.
inline std::map<int, std::string> ChildDescriptors(const std::string& listing) {
  ChildResult run =
      RunChild("/bin/sh",
               {"sh", "-c", "find /proc/$$/fd/ -mindepth 1 -printf '%f %l\\n' > \"$0\"", listing});
  std::map<int, std::string> fds;
  if (run.exitCode != 0) return fds;
  std::ifstream in(listing);
  int fd;
  std::string target;
  while (in >> fd && std::getline(in >> std::ws, target)) fds[fd] = target;
  return fds;
}

}  // namespace tome::test
