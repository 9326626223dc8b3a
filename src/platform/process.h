// Running another program while the reader waits: no shell, and the child
// gets what a program started from the shell gets (default signal handling,
// no signals blocked, only descriptors 0, 1 and 2 of ours). Meant to be
// called between the console's Suspend and Resume, which lend it the
// terminal.
#pragma once

#include <string>
#include <vector>

#include "platform/status.h"

namespace tome {

// How the child ended, or why it never ran.
struct ChildResult {
  Status start;       // not ok: it could not be started (pipe, fork, or exec's errno)
  int exitCode = -1;  // the status it exited with; -1 when a signal ended it or it never ran
  int signal = 0;     // the signal that ended it; 0 when it exited or never ran

  bool started() const { return start.ok(); }
};

// Runs the program at `path` (taken as it is: no search of PATH) with
// `argv` as its argument vector, argv[0] included (empty: `path` alone),
// and waits until it ends.
//
// While it runs, SIGINT and SIGQUIT (Ctrl-C and Ctrl-\ on the terminal it
// was lent) are the child's alone: they neither end the reader nor leave a
// stop request behind. A stop request (SIGTERM, SIGHUP), pending or arriving
// meanwhile, is passed on to the child and stays pending for the reader.
// A terminal whose foreground we were is ours again after it, whatever
// process group the child made the foreground.
ChildResult RunChild(const std::string& path, const std::vector<std::string>& argv);

}  // namespace tome
