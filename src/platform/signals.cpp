#include "platform/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace tome {
namespace {

constexpr std::array kStopSignals = {SIGINT, SIGTERM, SIGHUP};
// Faults and the like: a sanitizer may have caught them before us, and
// its handler has them after us.
constexpr std::array kFaultSignals = {SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,
                                      SIGABRT, SIGQUIT, SIGTRAP, SIGSYS};
// Every other signal whose default action ends the process, the real-time
// ones besides. (SIGXFSZ is ignored instead: past the file-size limit a
// write fails, and the reader says so as for any other failed write.)
constexpr std::array kEndingSignals = {SIGUSR1,   SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU,
                                       SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};

// Everything below is touched by signal handlers, hence plain globals.
volatile std::sig_atomic_t stopRequested = 0;
volatile std::sig_atomic_t stopSignal = 0;  // the last that asked
volatile pid_t forwardStopsTo = 0;          // a child program running
volatile std::sig_atomic_t windowChanged = 0;
volatile std::sig_atomic_t continued = 0;
int wakePipe[2] = {-1, -1};

struct Restore {
  volatile std::sig_atomic_t armed = 0;
  int fd = -1;
  termios saved{};
  std::array<char, 256> reset{};
  std::size_t resetLength = 0;
  termios taken{};
  std::array<char, 64> retake{};
  std::size_t retakeLength = 0;
};
Restore restore;

std::array<struct sigaction, kFaultSignals.size()> previousFault{};
std::terminate_handler previousTerminate = nullptr;
// A stack of its own, so that a stack overflow still gives the terminal back.
std::array<char, 64 * 1024> altStack;

void Wake() {
  int saved = errno;
  char byte = 1;
  [[maybe_unused]] ssize_t n = write(wakePipe[1], &byte, 1);
  errno = saved;
}

void OnStop(int sig) {
  int saved = errno;
  stopRequested = 1;
  stopSignal = sig;
  if (forwardStopsTo > 0) kill(forwardStopsTo, sig);
  Wake();
  errno = saved;
}

void OnWindowChange(int) {
  windowChanged = 1;
  Wake();
}

void Catch(int sig, void (*handler)(int));

// We catch SIGTSTP: it was not ignored when we started.
bool stopsHandled = false;

// How often an armed terminal was taken again after a stop.
volatile std::sig_atomic_t retakes = 0;

// After any stop (ours, or a SIGSTOP's that gave nothing back) the shell may
// have changed the terminal's modes and written over the screen: an armed
// terminal is taken again, and repainted.
void Retake() {
  if (!restore.armed) return;
  tcsetattr(restore.fd, TCSANOW, &restore.taken);
  [[maybe_unused]] ssize_t n = write(restore.fd, restore.retake.data(), restore.retakeLength);
  retakes = retakes + 1;
  continued = 1;
  Wake();
}

void OnContinue(int) {
  int saved = errno;
  Retake();
  errno = saved;
}

// Stops as SIGTSTP would have, the terminal given back for the while. The
// kernel drops the stop when no shell could bring us back (our process
// group is orphaned); no SIGCONT follows then, so the terminal is taken
// again here.
void OnTerminalStop(int sig) {
  int saved = errno;
  if (restore.armed) {
    tcsetattr(restore.fd, TCSANOW, &restore.saved);
    [[maybe_unused]] ssize_t n = write(restore.fd, restore.reset.data(), restore.resetLength);
  }
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::sig_atomic_t before = retakes;
  raise(sig);  // stopped here until continued
  Catch(sig, OnTerminalStop);
  if (retakes == before) Retake();
  errno = saved;
}

// The handler found at start-up for a fault; none for the other signals.
const struct sigaction* PreviousFault(int sig) {
  for (std::size_t i = 0; i < kFaultSignals.size(); ++i) {
    if (kFaultSignals[i] == sig) return &previousFault[i];
  }
  return nullptr;
}

// Gives the terminal back, then lets the signal do what it did before: the
// handler found at start-up (a sanitizer's report), else the default action.
void OnFatal(int sig, siginfo_t* info, void* context) {
  RestoreTerminal();
  if (const struct sigaction* before = PreviousFault(sig)) {
    sigaction(sig, before, nullptr);
    if ((before->sa_flags & SA_SIGINFO) && before->sa_sigaction != nullptr) {
      return before->sa_sigaction(sig, info, context);
    }
    if (before->sa_handler != SIG_DFL && before->sa_handler != SIG_IGN) {
      return before->sa_handler(sig);
    }
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

void OnTerminate() {
  RestoreTerminal();
  if (previousTerminate != nullptr) previousTerminate();
  std::abort();
}

void Catch(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

void UseAltStack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
  stack_t ours{};
  ours.ss_sp = altStack.data();
  ours.ss_size = altStack.size();
  sigaltstack(&ours, nullptr);
}

// A signal ignored from the start (SIGPIPE, say) stays ignored.
void CatchUnlessIgnored(int sig, const struct sigaction& action) {
  struct sigaction before {};
  if (sigaction(sig, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) return;
  sigaction(sig, &action, nullptr);
}

void CatchFatal() {
  UseAltStack();
  struct sigaction action {};
  action.sa_sigaction = OnFatal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kFaultSignals.size(); ++i) {
    sigaction(kFaultSignals[i], &action, &previousFault[i]);
  }
  for (int sig : kEndingSignals) CatchUnlessIgnored(sig, action);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) CatchUnlessIgnored(sig, action);
}

}  // namespace

void InstallSignalHandlers() {
  if (wakePipe[0] >= 0) return;
  if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
  for (int sig : kStopSignals) Catch(sig, OnStop);
  Catch(SIGWINCH, OnWindowChange);
  // A stop a shell without job control made us ignore stays ignored.
  struct sigaction stop {};
  if (sigaction(SIGTSTP, nullptr, &stop) == 0 && stop.sa_handler != SIG_IGN) {
    Catch(SIGTSTP, OnTerminalStop);
    stopsHandled = true;
  }
  Catch(SIGCONT, OnContinue);
  signal(SIGXFSZ, SIG_IGN);
  CatchFatal();
  previousTerminate = std::set_terminate(OnTerminate);
  std::atexit(RestoreTerminal);
}

int SignalWakeFd() {
  return wakePipe[0];
}

void DrainSignalWake() {
  std::array<char, 64> buffer;
  while (read(wakePipe[0], buffer.data(), buffer.size()) > 0) {
  }
}

bool TakeStopRequest() {
  if (!stopRequested) return false;
  stopRequested = 0;
  return true;
}

bool StopRequestPending() {
  return stopRequested != 0;
}

bool TakeWindowChange() {
  if (!windowChanged) return false;
  windowChanged = 0;
  return true;
}

void StopProgram() {
  if (stopsHandled) kill(0, SIGTSTP);
}

void ForwardStopRequests(pid_t child) {
  forwardStopsTo = child;
  if (child > 0 && stopRequested) kill(child, stopSignal);
}

void ArmTerminalRestore(int fd, const termios& saved, std::string_view reset) {
  restore.armed = 0;
  restore.fd = fd;
  restore.saved = saved;
  restore.resetLength = std::min(reset.size(), restore.reset.size() - 1);
  std::memcpy(restore.reset.data(), reset.data(), restore.resetLength);
  restore.armed = 1;
}

void ArmTerminalRetake(const termios& taken, std::string_view retake) {
  restore.taken = taken;
  restore.retakeLength = std::min(retake.size(), restore.retake.size());
  std::memcpy(restore.retake.data(), retake.data(), restore.retakeLength);
}

bool TakeContinued() {
  if (!continued) return false;
  continued = 0;
  return true;
}

void DisarmTerminalRestore() {
  restore.armed = 0;
}

void RestoreTerminal() {
  if (!restore.armed) return;
  restore.armed = 0;
  tcsetattr(restore.fd, TCSANOW, &restore.saved);
  [[maybe_unused]] ssize_t n = write(restore.fd, restore.reset.data(), restore.resetLength);
}

}  // namespace tome
