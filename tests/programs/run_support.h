// Readers whose program lines run small programs of the tests' own, found
// along a PATH that holds only them.
#pragma once

#include <string>

#include "support/fs_support.h"
#include "support/start_support.h"

namespace tome::test {

struct RunSession : Session {
  explicit RunSession(int rows = 25, bool colour = true);
  // An executable file in bin/ (on PATH) with the given text.
  std::string Program(const std::string& name, const std::string& text = "#!/bin/sh\n");
  // The file `name` in the run folder, or "missing" when there is none.
  std::string Output(const std::string& name) const;

  TempDir dir;     // bin/ is PATH; run/ is the current directory; swap/ the swap folder
  ScopedEnv path;  // PATH
  ScopedEnv swapFolder;
  ScopedCwd cwd;
};

}  // namespace tome::test
