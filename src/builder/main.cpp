// tome-build: turns a manual source into a reader executable.
#include <fcntl.h>

#include <iostream>

#include "builder/cli.h"

int main(int argc, char** argv) {
  // A standard stream that was closed gets /dev/null, read-only: no file the
  // builder opens takes its number, and what is written to it still fails.
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) < 0) open("/dev/null", O_RDONLY);
  return tome::RunBuilder(argc, argv, std::cout, std::cerr);
}
