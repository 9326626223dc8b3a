// Running a child program: how it ended told apart from why it never ran,
// its arguments as given, its signals its own, and nothing of ours leaking
// into it.
#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/descriptors_support.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "support/fs_support.h"

namespace tome {
namespace {

ChildResult Shell(const std::string& script, std::vector<std::string> args = {}) {
  std::vector<std::string> argv = {"sh", "-c", script};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunChild("/bin/sh", argv);
}

// The reader's own handlers are in place, as they are when it runs a child;
// no stop request is left over from an earlier test.
class ProcessTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallSignalHandlers();
    TakeStopRequest();
  }
};

TEST_F(ProcessTest, HowTheChildEnded) {
  const struct {
    const char* script;
    int exitCode;
    int signal;
  } cases[] = {
      {"exit 0", 0, 0},
      {"exit 3", 3, 0},
      {"exit 255", 255, 0},
      {"kill -USR1 $$", -1, SIGUSR1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ChildResult result = Shell(c.script);
    EXPECT_TRUE(result.started()) << Describe(result.start);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.signal, c.signal);
  }
}

TEST_F(ProcessTest, AProgramThatCannotStartSaysWhy) {
  test::TempDir dir;
  WriteAll(OpenFile(dir / "text", OpenMode::Write).file.fd(), "echo not a program\n");
  WriteAll(OpenFile(dir / "garbage", OpenMode::Write).file.fd(),
           "\x7f"
           "ELF, no more");
  chmod((dir / "garbage").c_str(), 0755);
  mkdir((dir / "folder").c_str(), 0755);
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {dir / "missing", ENOENT},
      {dir / "text", EACCES},  // no execute bit, which even root needs
      {dir / "folder", EACCES},
      {dir / "garbage", ENOEXEC},  // and no shell is tried instead
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ChildResult result = RunChild(c.path, {"name"});
    EXPECT_EQ(result.start, Status{c.error}) << Describe(result.start);
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_EQ(result.signal, 0);
  }
}

// The shell's own argument vector, as the kernel holds it: argv[0] too, and
// every argument byte for byte, as no shell came between.
TEST_F(ProcessTest, ArgumentsArePassedVerbatim) {
  test::TempDir dir;
  const std::string out = dir / "cmdline";
  const std::vector<std::string> argv = {"a name with blanks",
                                         "-c",
                                         "cat /proc/$$/cmdline > \"$0\"",
                                         out,
                                         "two  blanks",
                                         "$HOME",
                                         "",
                                         "*",
                                         "'\";|&",
                                         "back\\slash",
                                         "line\nbreak"};
  ChildResult result = RunChild("/bin/sh", argv);
  ASSERT_EQ(result.exitCode, 0);
  std::string expected;
  for (const std::string& arg : argv) expected += arg + '\0';
  EXPECT_EQ(test::ReadWhole(out), expected);
}

// Ctrl-C or Ctrl-\ on the terminal goes to its whole foreground process
// group: the child and the reader that waits for it.
TEST_F(ProcessTest, InterruptAndQuitAreTheChildsAlone) {
  for (const char* name : {"INT", "QUIT"}) {
    SCOPED_TRACE(name);
    std::string both = std::string("ulimit -c 0; kill -") + name + " $PPID $$";
    ChildResult result = Shell(both + "; exit 9");
    EXPECT_EQ(result.signal, name == std::string("INT") ? SIGINT : SIGQUIT);
    EXPECT_FALSE(TakeStopRequest()) << "the reader would end now";
  }
  raise(SIGINT);  // the reader's own handling is back
  EXPECT_TRUE(TakeStopRequest());
}

// The reader still ends on a stop request; the child is asked to stop too,
// rather than waited for. It would sleep a minute otherwise.
TEST_F(ProcessTest, AStopRequestIsPassedOnToTheChild) {
  const struct {
    const char* what;
    int signal;
    bool before;  // pending before the child started, else sent while it runs
  } cases[] = {
      {"SIGTERM while it runs", SIGTERM, false},
      {"SIGHUP while it runs", SIGHUP, false},
      {"SIGTERM before it started", SIGTERM, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.before) raise(c.signal);
    std::string ask = c.before ? "" : "kill -" + std::to_string(c.signal) + " $PPID; ";
    ChildResult result = Shell(ask + "exec sleep 60");
    EXPECT_EQ(result.signal, c.signal);
    EXPECT_TRUE(TakeStopRequest());
  }
  EXPECT_TRUE(Shell("exit 0").exitCode == 0) << "no longer passed on once the child ended";
}

TEST_F(ProcessTest, TheChildGetsNoDescriptorOfOurs) {
  test::TempDir dir;
  Opened file = OpenFile(dir / "ours", OpenMode::Write);
  Opened copy = DuplicateFile(file.file.fd());
  const std::string ours[] = {
      test::DescriptorTarget(file.file.fd()),
      test::DescriptorTarget(SignalWakeFd()),
  };
  std::map<int, std::string> fds = test::ChildDescriptors();
  ASSERT_TRUE(fds.count(1)) << "the child listed its descriptors";
  for (const auto& [fd, target] : fds) {
    for (const std::string& our : ours) EXPECT_NE(target, our) << "descriptor " << fd;
  }
}

// In a process of its own, with a new pseudo-terminal as its controlling
// terminal on descriptor 0: whether that terminal's foreground is still
// ours after the child. (sh's job control makes a process group of its own
// the foreground; killed, it cannot give it back.)
bool ForegroundOursAfter(const std::string& script) {
  const pid_t tester = fork();
  if (tester == 0) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (setsid() < 0 || master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) _exit(2);
    const int slave = open(ptsname(master), O_RDWR);
    if (slave < 0 || ioctl(slave, TIOCSCTTY, 0) != 0 || dup2(slave, STDIN_FILENO) != 0) _exit(2);
    Shell(script + " </dev/null >/dev/null 2>&1");
    _exit(tcgetpgrp(STDIN_FILENO) == getpgrp() ? 0 : 1);
  }
  int status = -1;
  waitpid(tester, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "no terminal to test with";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(ProcessTest, TheTerminalsForegroundIsOursAgainAfterTheChild) {
  const struct {
    const char* what;
    const char* script;
  } cases[] = {
      {"left alone", "true"},
      {"taken and given back", "set -m; true"},
      {"taken and kept", "set -m; kill -KILL $$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(ForegroundOursAfter(c.script));
  }
}

}  // namespace
}  // namespace tome
