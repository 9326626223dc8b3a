// Signals for a program that owns a terminal: the ones that ask it to stop,
// window size changes, and giving the terminal back however the program ends.
// Signal dispositions belong to the process, so this state does too: it is
// the one place that keeps process-wide state.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string_view>

namespace tome {

// Installs the handlers, once per process: SIGINT, SIGTERM and SIGHUP become
// a stop request and SIGWINCH a window change, each also waking a poll on
// SignalWakeFd(); SIGTSTP and SIGCONT are as ArmTerminalRetake says. Every
// other signal that would end the process (SIGSEGV, SIGABRT, SIGPIPE,
// SIGUSR1, SIGALRM, the real-time ones and the like) gives an armed terminal
// back first and then ends it as it would have, by that signal; one ignored
// from the start stays ignored. SIGXFSZ is ignored, so that a write past
// the file-size limit fails with EFBIG. exit() and std::terminate give the
// terminal back too.
// Installed before curses starts, so that it leaves these signals to us.
void InstallSignalHandlers();

// The read end of the self-pipe the handlers write to; DrainSignalWake
// empties it after a poll reported it readable.
int SignalWakeFd();
void DrainSignalWake();

// True once for each stop request or window change since the last call.
bool TakeStopRequest();
// Whether a stop request waits to be taken, leaving it there.
bool StopRequestPending();
bool TakeWindowChange();

// While a child program runs: stop requests are passed on to it too (the
// signal that asked), one already pending at once. 0 ends it.
void ForwardStopRequests(pid_t child);

// What RestoreTerminal does: put `saved` back on `fd` and write `reset`
// (attributes off, colours reset, cursor shown, keypad and alternate screen
// left). Up to 255 bytes of `reset` are kept.
void ArmTerminalRestore(int fd, const termios& saved, std::string_view reset);
void DisarmTerminalRestore();

// Gives an armed terminal back, at most once per arming. Async-signal-safe.
void RestoreTerminal();

// SIGTSTP gives an armed terminal back as RestoreTerminal does and stops
// the process. Whenever it continues (SIGCONT, after that stop or any other)
// an armed terminal is taken again with `taken` and `retake` written, and
// TakeContinued reports it once, for a repaint.
void ArmTerminalRetake(const termios& taken, std::string_view retake);
bool TakeContinued();

// Stops the program as the terminal's Ctrl-Z would (in raw mode Ctrl-Z is
// a key): SIGTSTP to its whole process group, so that the shell sees its job
// stop. Nothing when the program started with SIGTSTP ignored: no shell
// with job control would bring it back.
void StopProgram();

}  // namespace tome
