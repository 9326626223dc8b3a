#include "platform/process.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/signals.h"

namespace tome {
namespace {

constexpr int kNotStarted = 127;  // the child's exit status when exec failed

void SetAction(int sig, void (*handler)(int), struct sigaction& old) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, &old);
}

// The reader's side while a child runs. Everything is blocked across the
// fork, so that no handler of ours runs in the child and no stop request
// comes before it can be passed on. SIGINT and SIGQUIT are ignored, which
// also discards any already pending; SIGCHLD is not, as an ignored SIGCHLD
// (inherited so) would leave no exit status to wait for.
class ParentSignals {
 public:
  ParentSignals() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &mask_);
    SetAction(SIGINT, SIG_IGN, interrupt_);
    SetAction(SIGQUIT, SIG_IGN, quit_);
    SetAction(SIGCHLD, SIG_DFL, child_);
  }
  ~ParentSignals() {
    ForwardStopRequests(0);
    Unblock();
    sigaction(SIGINT, &interrupt_, nullptr);
    sigaction(SIGQUIT, &quit_, nullptr);
    sigaction(SIGCHLD, &child_, nullptr);
  }
  ParentSignals(const ParentSignals&) = delete;
  ParentSignals& operator=(const ParentSignals&) = delete;

  void Unblock() { pthread_sigmask(SIG_SETMASK, &mask_, nullptr); }

 private:
  sigset_t mask_{};
  struct sigaction interrupt_ {};
  struct sigaction quit_ {};
  struct sigaction child_ {};
};

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void StartChild(const char* path, char* const* argv, int report) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &byDefault, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execv(path, argv);
  int error = errno;
  [[maybe_unused]] ssize_t n = write(report, &error, sizeof error);
  _exit(kNotStarted);
}

// exec's errno as the child sent it; 0 when the pipe closed empty, on exec.
int ReadStartError(int fd) {
  int error = 0;
  ssize_t n;
  while ((n = read(fd, &error, sizeof error)) < 0 && errno == EINTR) {
  }
  return n == sizeof error ? error : 0;
}

// How the child ended; neither way when that cannot be learned.
ChildResult Reap(pid_t pid) {
  int status = 0;
  ChildResult result;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return result;
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

// The terminal's foreground, when it was ours before the child, taken
// back after it: a child that made a process group of its own the
// foreground and ended would leave every read of ours failing at once.
class Foreground {
 public:
  Foreground() {
    for (int fd = 0; fd <= 2 && fd_ < 0; ++fd) {
      if (isatty(fd) && tcgetpgrp(fd) == getpgrp()) fd_ = fd;
    }
  }
  void TakeBack() const {
    if (fd_ < 0 || tcgetpgrp(fd_) == getpgrp()) return;
    // From the background, the change would stop us with SIGTTOU.
    sigset_t ttou, before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    pthread_sigmask(SIG_BLOCK, &ttou, &before);
    tcsetpgrp(fd_, getpgrp());
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }

 private:
  int fd_ = -1;
};

}  // namespace

ChildResult RunChild(const std::string& path, const std::vector<std::string>& argv) {
  // Made before the fork: the child may not allocate.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  if (args.empty()) args.push_back(const_cast<char*>(path.c_str()));
  args.push_back(nullptr);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return {Status::FromErrno()};
  const Foreground foreground;
  ParentSignals signals;
  pid_t pid = fork();
  if (pid == 0) StartChild(path.c_str(), args.data(), report[1]);
  Status forked = pid < 0 ? Status::FromErrno() : Status{};
  close(report[1]);
  if (!forked.ok()) {
    close(report[0]);
    return {forked};
  }
  ForwardStopRequests(pid);
  signals.Unblock();
  int startError = ReadStartError(report[0]);
  close(report[0]);
  ChildResult ended = Reap(pid);
  foreground.TakeBack();
  if (startError != 0) return {Status{startError}};
  return ended;
}

}  // namespace tome
