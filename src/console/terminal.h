// The terminal back end: shows the console's cells on a real terminal,
// drawing through the terminal's terminfo strings (see terminal_paint.h),
// and reads the bytes it sends, decoded as a PC BIOS would give the keys.
#pragma once

#include <memory>

#include "console/console.h"

namespace tome {

struct TerminalOptions {
  int inFd = -1;               // the terminal keys come from; -1: standard input
  int outFd = -1;              // the terminal drawn on; -1: standard output
  const char* term = nullptr;  // the terminal type; nullptr: $TERM
  bool mouse = false;          // report the mouse's buttons and wheel (Mouse keys)
};

// Takes the terminal over: raw keys (Ctrl-C, Ctrl-S, Ctrl-Q arrive as keys),
// the alternate screen, colours unless the terminal has none or NO_COLOR is
// set (attribute 07h in the terminal's default colours), and ESCDELAY 25 ms
// unless the environment sets it. Keys are read in the terminal's normal
// mode, not its keypad transmit mode. SIGINT, SIGTERM and SIGHUP arrive as
// a break (StopFor), and so does a hang-up of the terminal; size changes as
// resizes (ResizeTo). Ctrl-Z (never a key) and SIGTSTP give the terminal
// back and stop the program; when it goes on, the terminal is taken again
// and repainted. However the program ends from then on (Shutdown, exit(),
// an uncaught exception, any signal) the terminal is given back sane, and a
// terminal without an alternate screen is cleared. With `mouse`, the
// terminal reports buttons and the wheel while the screen is taken, and
// never otherwise: the mode goes off with the screen, however it goes.
//
// Returns nullptr, with a message on stderr, when the two descriptors are
// not both terminals or the terminal type is unknown. One terminal back end
// at a time per process; Shutdown (or destroying it) ends it.
std::unique_ptr<Backend> MakeTerminalBackend(const TerminalOptions& options = {});

}  // namespace tome
