// Descriptors opened close-on-exec, every byte written whatever interrupts
// the writing, and errors given back as a status.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>

#include "platform/signals.h"
#include "support/fs_support.h"

namespace tome {
namespace {

// The descriptor must be open: on a bad one fcntl gives -1, whose bits are all set, and the answer
// would be true.
bool CloseOnExec(int fd) {
  return (fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
}

TEST(Files, OpenSaysWhyNotAndOpensCloseOnExec) {
  test::TempDir dir;
  WriteAll(OpenFile(dir / "there", OpenMode::Write).file.fd(), "x");
  mkdir((dir / "folder").c_str(), 0777);
  const struct {
    const char* name;
    OpenMode mode;
    // The errno value expected, 0 for a successful open.
    int error;
  } cases[] = {
      {"there", OpenMode::Read, 0},        {"there", OpenMode::Append, 0},
      {"new", OpenMode::Write, 0},         {"folder", OpenMode::Read, 0},
      {"missing", OpenMode::Read, ENOENT}, {"no/such/folder", OpenMode::Write, ENOENT},
      {"folder", OpenMode::Write, EISDIR},
  };
  // A folder can be opened for reading, as open(2) allows it, and only writing gives EISDIR.
  // Reading makes no file, hence ENOENT for "missing"; writing makes "new" but not the folders
  // above a name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Opened opened = OpenFile(dir / c.name, c.mode);
    EXPECT_EQ(opened.status, Status{c.error}) << Describe(opened.status);
    EXPECT_EQ(opened.file.open(), c.error == 0);
    EXPECT_TRUE(!opened.file.open() || CloseOnExec(opened.file.fd()));
  }
}

TEST(Files, WriteEmptiesTheFileAndAppendAdds) {
  test::TempDir dir;
  const std::string path = dir / "file";
  const struct {
    OpenMode mode;
    const char* text;
    const char* after;
  } steps[] = {
      {OpenMode::Write, "first version", "first version"},
      {OpenMode::Write, "second", "second"},
      {OpenMode::Append, " and more", "second and more"},
  };
  // The steps share one file, so each result builds on the one before: " and more" is added to
  // "second", not to "first version".
  for (const auto& s : steps) {
    Opened opened = OpenFile(path, s.mode);
    ASSERT_TRUE(opened.status.ok());
    EXPECT_TRUE(WriteAll(opened.file.fd(), s.text).ok());
    EXPECT_TRUE(CloseFile(opened.file).ok());
    EXPECT_EQ(test::ReadWhole(path), s.after);
  }
}

TEST(Files, WriteAndCloseReportTheirErrors) {
  // The device /dev/full opens like any file but fails every write with ENOSPC, so the error comes
  // from the write and not from the open.
  Opened full = OpenFile("/dev/full", OpenMode::Write);
  ASSERT_TRUE(full.status.ok());
  EXPECT_EQ(WriteAll(full.file.fd(), "no room"), Status{ENOSPC});
  Opened readOnly = OpenFile("/dev/null", OpenMode::Read);
  EXPECT_EQ(WriteAll(readOnly.file.fd(), "not for writing"), Status{EBADF});

  // The handle still holds the number, so its own close fails. Nothing may be opened in between: a
  // new descriptor could get the same number and be closed in its place.
  close(readOnly.file.fd());  // behind the handle's back
  EXPECT_EQ(CloseFile(readOnly.file), Status{EBADF});
  // A failed close empties the handle all the same, so a second CloseFile has no descriptor left
  // to close and says EBADF.
  EXPECT_FALSE(readOnly.file.open());
  EXPECT_EQ(CloseFile(readOnly.file), Status{EBADF});
  EXPECT_TRUE(CloseFile(full.file).ok());
}

TEST(Files, CopiesAreCloseOnExec) {
  test::TempDir dir;
  Opened original = OpenFile(dir / "file", OpenMode::Write);
  Opened copy = DuplicateFile(original.file.fd());
  ASSERT_TRUE(copy.status.ok());
  EXPECT_TRUE(CloseOnExec(copy.file.fd()));

  int target = dup(STDERR_FILENO);  // not close-on-exec, as dup makes it
  ASSERT_FALSE(CloseOnExec(target));
  // A plain dup2 leaves its target open across exec, so the flag has to be set on the target as
  // well. The target was a copy of standard error until now; the text written next must land in
  // the file.
  EXPECT_TRUE(DuplicateOnto(copy.file.fd(), target).ok());
  EXPECT_TRUE(CloseOnExec(target));
  WriteAll(target, "through the copies");
  close(target);
  EXPECT_EQ(test::ReadWhole(dir / "file"), "through the copies");
  EXPECT_EQ(DuplicateFile(-1).status, Status{EBADF});
}

// A handler may safely write only such a type (or a lock-free atomic).
volatile std::sig_atomic_t interruptions = 0;
void CountInterruption(int) {
  interruptions = interruptions + 1;
}

// A signal handler that interrupts system calls rather than restarting them.
class Interrupting {
 public:
  // The braces zero sa_flags, so SA_RESTART is not set and a blocked write returns early. The old
  // action is kept for the destructor, so that later tests find SIGUSR1 as it was.
  Interrupting() {
    struct sigaction action {};
    action.sa_handler = CountInterruption;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, &old_);
  }
  ~Interrupting() { sigaction(SIGUSR1, &old_, nullptr); }

 private:
  struct sigaction old_ {};
};

// A pipe far smaller than the text, read in small pieces by a thread that
// signals the writer after each: writes are cut short, interrupted, and
// (non-blocking) refused while the pipe is full.
TEST(Files, WriteAllGetsEveryByteThroughInterruptsAndAFullPipe) {
  Interrupting interrupting;
  std::string text;
  // Rising numbers make a lost, doubled or misplaced piece change the text, which equal bytes
  // would hide.
  for (int i = 0; text.size() < 512 * 1024; ++i) text += std::to_string(i) + ' ';
  for (bool nonBlocking : {false, true}) {
    SCOPED_TRACE(nonBlocking ? "non-blocking" : "blocking");
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    // Only the writing end is made non-blocking; the thread's read still waits for data.
    if (nonBlocking) fcntl(fds[1], F_SETFL, O_NONBLOCK);
    interruptions = 0;
    std::string received;
    // Taken here because inside the lambda pthread_self would name the reading thread, and the
    // signals would miss the writer.
    pthread_t writer = pthread_self();
    std::thread reader([&] {
      char buffer[1000];
      for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
        received.append(buffer, static_cast<std::size_t>(n));
        pthread_kill(writer, SIGUSR1);
      }
    });
    Status status = WriteAll(fds[1], text);
    // The reader's loop ends when read returns 0, which needs the writing end closed. Joining
    // first would wait forever.
    close(fds[1]);
    reader.join();
    close(fds[0]);
    EXPECT_TRUE(status.ok()) << Describe(status);
    // Compared inside EXPECT_TRUE so that a failure prints two sizes and not half a megabyte of
    // text.
    EXPECT_TRUE(received == text) << received.size() << " of " << text.size() << " bytes";
    EXPECT_GT(interruptions, 0);
  }
}

// A FIFO with a reader that reads nothing: the write waits for room until a
// stop request comes, which ends it. In a process of its own, for the
// handlers.
TEST(FilesDeathTest, AStopEndsTheWaitForAFullFifo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto fillThenStop = [] {
    InstallSignalHandlers();
    test::TempDir dir;
    const std::string path = dir / "fifo";
    mkfifo(path.c_str(), 0600);
    // The reading end comes first: without a reader OpenFile would give ENXIO. O_NONBLOCK lets
    // this open return though no writer is there yet.
    const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    Opened out = OpenFile(path, OpenMode::Write);
    // The stop request is pending before the write begins. The text is 1 MiB, more than a pipe
    // holds by default (64 KiB on Linux), so the write has to wait for room and finds the request.
    raise(SIGTERM);
    const Status s = WriteAllUnlessStopped(out.file.fd(), std::string(1 << 20, 'x'));
    close(reader);
    std::_Exit(s == Status{EINTR} ? 3 : 4);
  };
  EXPECT_EXIT(fillThenStop(), testing::ExitedWithCode(3), "");
}

TEST(Files, AFifoNobodyReadsIsNotWaitedFor) {
  test::TempDir dir;
  const std::string path = dir / "fifo";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // A blocking open for writing would hang here until a reader came; ENXIO is what a non-blocking
  // one gives.
  for (OpenMode mode : {OpenMode::Write, OpenMode::Append}) {
    EXPECT_EQ(OpenFile(path, mode).status, Status{ENXIO});
  }
}

struct RemoveCase {
  // Whether the name is gone afterwards. RemoveIfOpenFile returns ok in either case, so leaving a
  // file alone is no error.
  const char* name;
  bool removed;
};

// Each name is opened, then possibly put something else in its place.
TEST(Files, RemoveIfOpenFileTakesOnlyThatRegularFile) {
  test::TempDir dir;
  dir.Write("target", "t");
  symlink("target", (dir / "link").c_str());
  mkfifo((dir / "fifo").c_str(), 0600);
  // Held open through the loop, as opening the FIFO for appending fails without a reader.
  const int fifoReader = open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
  dir.Write("replaced", "r");
  const RemoveCase cases[] = {
      {"target", true}, {"link", false}, {"fifo", false}, {"replaced", false}};
  for (const RemoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / c.name;
    // The first case has removed "target", so opening "link" has to make it again through the
    // link. The descriptor is then a regular file while the name is a link, which must stay.
    Opened o = OpenFile(path, OpenMode::Append);
    ASSERT_TRUE(o.status.ok());
    if (std::string_view(c.name) == "replaced") {
      // The descriptor keeps the unlinked file alive, so the file written next cannot reuse its
      // inode number and pass for it.
      unlink(path.c_str());
      dir.Write("replaced", "another");
    }
    EXPECT_TRUE(RemoveIfOpenFile(path, o.file.fd()).ok());
    struct stat st {};
    // With lstat a link counts as present even if it points nowhere.
    EXPECT_EQ(lstat(path.c_str(), &st) != 0, c.removed);
  }
  close(fifoReader);
}

}  // namespace
}  // namespace tome
