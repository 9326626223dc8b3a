#include "platform/files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/signals.h"

namespace tome {
namespace {

constexpr int kCreatedMode = 0666;

struct ModeFlags {
  OpenMode mode;
  int flags;
};

constexpr ModeFlags kModeFlags[] = {
    {OpenMode::Read, O_RDONLY},
    // Without O_NONBLOCK, a FIFO nobody reads would hold open() for ever.
    {OpenMode::Write, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK},
    {OpenMode::Append, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK},
    {OpenMode::Extend, O_RDWR | O_APPEND},
};

constexpr char kEndOfFileMark = 0x1A;
constexpr long long kMarkSearched = 128;  // bytes at the end where the mark counts

int FlagsOf(OpenMode mode) {
  for (const ModeFlags& m : kModeFlags) {
    if (m.mode == mode) return m.flags;
  }
  return O_RDONLY;
}

Opened Result(int fd) {
  if (fd < 0) return {FileHandle(), Status::FromErrno()};
  return {FileHandle(fd), Status{}};
}

// A full non-blocking descriptor: wait until it takes more, or (when
// `stoppable`) until a stop is asked for. The signals' wake-up closes the
// gap between the look at the stop and the poll; once it is seen for a
// window change, the interrupted poll is enough.
Status AwaitWritable(int fd, bool stoppable) {
  pollfd p[] = {{fd, POLLOUT, 0}, {stoppable ? SignalWakeFd() : -1, POLLIN, 0}};
  for (;;) {
    if (stoppable && StopRequestPending()) return {EINTR};
    p[0].revents = p[1].revents = 0;
    if (poll(p, 2, -1) < 0 && errno != EINTR) return Status::FromErrno();
    if (p[0].revents != 0) return {};
    if (p[1].revents != 0) p[1].fd = -1;
  }
}

Status WriteEvery(int fd, std::string_view bytes, bool stoppable) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n == 0) {
      return {EIO};  // takes nothing and says no error: it would never end
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (Status s = AwaitWritable(fd, stoppable); !s.ok()) return s;
    } else if (errno != EINTR) {
      return Status::FromErrno();
    }
  }
  return {};
}

Status Truncate(int fd, long long length) {
  return ftruncate(fd, static_cast<off_t>(length)) == 0 ? Status{} : Status::FromErrno();
}

// The last bytes of the file, at most kMarkSearched, and where they begin.
Status ReadTail(int fd, std::string& tail, long long& from) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return Status::FromErrno();
  // A file of 300 bytes is read from 172, one of 50 bytes from 0.
  from = std::max<long long>(st.st_size - kMarkSearched, 0);
  tail.resize(static_cast<std::size_t>(st.st_size - from));
  const ssize_t n = pread(fd, tail.data(), tail.size(), static_cast<off_t>(from));
  if (n < 0) return Status::FromErrno();
  // Fewer bytes may arrive than were asked for; without this the tail would end in NULs that are
  // not in the file.
  tail.resize(static_cast<std::size_t>(n));
  return {};
}

}  // namespace

std::string Describe(Status status) {
  return status.ok() ? "success" : std::strerror(status.error);
}

FileHandle::~FileHandle() {
  if (fd_ >= 0) close(fd_);
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    // The test for self-assignment matters here: without it the handle would close its descriptor
    // and then keep the dead number.
    if (fd_ >= 0) close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

int FileHandle::Release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

Opened OpenFile(const std::string& path, OpenMode mode) {
  // The mode is passed every time but only counts when the flags include O_CREAT.
  return Result(open(path.c_str(), FlagsOf(mode) | O_CLOEXEC, kCreatedMode));
}

Opened DuplicateFile(int fd) {
  return Result(fcntl(fd, F_DUPFD_CLOEXEC, 0));
}

Status DuplicateOnto(int source, int target) {
  // EBUSY is a passing clash on Linux with an open in another thread, so it is retried like EINTR.
  // The two descriptors must differ: dup3 refuses equal ones with EINVAL.
  while (dup3(source, target, O_CLOEXEC) < 0) {
    if (errno != EINTR && errno != EBUSY) return Status::FromErrno();
  }
  return {};
}

Status WriteAll(int fd, std::string_view bytes) {
  return WriteEvery(fd, bytes, false);
}

Status WriteAllUnlessStopped(int fd, std::string_view bytes) {
  return WriteEvery(fd, bytes, true);
}

// Descriptor 0 stays open across exec: it is a child's standard input.
Status TerminalOnStandardInput() {
  if (isatty(STDIN_FILENO)) return {};
  Opened tty = OpenFile("/dev/tty", OpenMode::Read);
  if (!tty.status.ok()) return tty.status;
  // A closed standard input leaves the terminal the number 0 already.
  const int fd = tty.file.fd() == STDIN_FILENO ? tty.file.Release() : tty.file.fd();
  const int done = fd == STDIN_FILENO ? fcntl(fd, F_SETFD, 0) : dup2(fd, STDIN_FILENO);
  return done < 0 ? Status::FromErrno() : Status{};
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

Status CutAtEndOfFileMark(int fd, AppendPoint& point) {
  std::string tail;
  long long from = 0;
  if (Status s = ReadTail(fd, tail, from); !s.ok()) return s;
  const std::size_t mark = tail.find(kEndOfFileMark);
  // In a file of 300 bytes with the mark at 290, the tail starts at 172 and the mark is found at
  // 118: the length becomes 290 and `cutOff` holds 10 bytes.
  point.length = from + static_cast<long long>(mark == std::string::npos ? tail.size() : mark);
  point.cutOff = mark == std::string::npos ? "" : tail.substr(mark);
  // The mark is itself part of `cutOff`, so an empty one means that none was found and the file is
  // left alone.
  return point.cutOff.empty() ? Status{} : Truncate(fd, point.length);
}

Status UndoAppend(int fd, const AppendPoint& point) {
  if (Status s = Truncate(fd, point.length); !s.ok()) return s;
  // Lands in the right place only if `fd` writes at the end of the file, as Extend opens it:
  // truncating does not move the file offset.
  return WriteAll(fd, point.cutOff);
}

Status RemoveIfOpenFile(const std::string& path, int fd) {
  struct stat named {
  }, opened{};
  if (lstat(path.c_str(), &named) != 0 || fstat(fd, &opened) != 0) return Status::FromErrno();
  const bool same = named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
  if (!S_ISREG(named.st_mode) || !same) return {};
  return RemoveFile(path);
}

Status RemoveFile(const std::string& path) {
  return unlink(path.c_str()) == 0 ? Status{} : Status::FromErrno();
}

Status CloseFile(FileHandle& file) {
  if (!file.open()) return {EBADF};
  // Released before the close, so that the destructor cannot close the number again after another
  // file has been given it.
  return close(file.Release()) == 0 ? Status{} : Status::FromErrno();
}

}  // namespace tome
