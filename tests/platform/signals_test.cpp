// However a signal would end the program, the terminal is given back first
// and the program then ends by that very signal, so that its parent learns
// the true cause.
#include "platform/signals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tome {
namespace {

constexpr char kGivenBack[] = "[the terminal given back]";

// Each death test runs in a process of its own from the start, so that the
// handlers are installed there as the reader installs them.
class SignalsDeathTest : public testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The restore is armed on standard error, which the death test reads (its
// modes are put back as they were: not a terminal there, and never harmed).
void ArmAndRaise(int sig) {
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  signal(sig, SIG_DFL);  // as a shell starts it (the test's SIGPROF comes ignored)
  InstallSignalHandlers();
  termios modes{};
  tcgetattr(STDERR_FILENO, &modes);
  ArmTerminalRestore(STDERR_FILENO, modes, kGivenBack);
  raise(sig);
  std::_Exit(0);
}

TEST_F(SignalsDeathTest, EverySignalThatEndsTheProgramGivesTheTerminalBackFirst) {
  const struct {
    const char* name;
    int signal;
  } cases[] = {
      {"SIGUSR1", SIGUSR1},         {"SIGUSR2", SIGUSR2},   {"SIGALRM", SIGALRM},
      {"SIGPIPE", SIGPIPE},         {"SIGXCPU", SIGXCPU},   {"SIGVTALRM", SIGVTALRM},
      {"SIGPROF", SIGPROF},         {"SIGIO", SIGIO},       {"SIGPWR", SIGPWR},
      {"SIGSTKFLT", SIGSTKFLT},     {"SIGSYS", SIGSYS},     {"SIGTRAP", SIGTRAP},
      {"SIGQUIT", SIGQUIT},         {"SIGABRT", SIGABRT},   {"SIGRTMIN", SIGRTMIN},
      {"SIGRTMIN+3", SIGRTMIN + 3}, {"SIGRTMAX", SIGRTMAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(ArmAndRaise(c.signal), testing::KilledBySignal(c.signal),
                "the terminal given back");
  }
}

TEST_F(SignalsDeathTest, ASignalIgnoredFromTheStartStaysIgnored) {
  auto ignoredThenRaised = [] {
    signal(SIGPIPE, SIG_IGN);
    InstallSignalHandlers();
    raise(SIGPIPE);
    std::_Exit(7);
  };
  EXPECT_EXIT(ignoredThenRaised(), testing::ExitedWithCode(7), "");
}

// Past `ulimit -f` a write is a write error like any other, not the end.
TEST_F(SignalsDeathTest, AWritePastTheFileSizeLimitFailsInstead) {
  auto writePastTheLimit = [] {
    signal(SIGXFSZ, SIG_DFL);
    InstallSignalHandlers();
    const int fd = fileno(std::tmpfile());
    rlimit small{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &small);
    static char block[8192];
    const ssize_t first = write(fd, block, sizeof block);   // short, up to the limit
    const ssize_t second = write(fd, block, sizeof block);  // none of it
    const bool failed = first == 4096 && second < 0 && errno == EFBIG;
    raise(SIGXFSZ);
    std::_Exit(failed ? 7 : 1);
  };
  EXPECT_EXIT(writePastTheLimit(), testing::ExitedWithCode(7), "");
}

}  // namespace
}  // namespace tome
