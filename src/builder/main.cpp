// tome-build: turns a manual source into a reader executable.
#include <iostream>

#include "builder/cli.h"

int main(int argc, char** argv) {
  return tome::RunBuilder(argc, argv, std::cout, std::cerr);
}
