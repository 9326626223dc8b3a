#include "platform/files.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>

namespace tome {
namespace {

constexpr int kCreatedMode = 0666;

struct ModeFlags {
  OpenMode mode;
  int flags;
};

constexpr ModeFlags kModeFlags[] = {
    {OpenMode::Read, O_RDONLY},
    {OpenMode::Write, O_WRONLY | O_CREAT | O_TRUNC},
    {OpenMode::Append, O_WRONLY | O_CREAT | O_APPEND},
};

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

// A full non-blocking descriptor: wait until it takes more.
Status AwaitWritable(int fd) {
  pollfd p{fd, POLLOUT, 0};
  while (poll(&p, 1, -1) < 0) {
    if (errno != EINTR) return Status::FromErrno();
  }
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
  return Result(open(path.c_str(), FlagsOf(mode) | O_CLOEXEC, kCreatedMode));
}

Opened DuplicateFile(int fd) {
  return Result(fcntl(fd, F_DUPFD_CLOEXEC, 0));
}

Status DuplicateOnto(int source, int target) {
  while (dup3(source, target, O_CLOEXEC) < 0) {
    if (errno != EINTR && errno != EBUSY) return Status::FromErrno();
  }
  return {};
}

Status WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n == 0) {
      return {EIO};  // takes nothing and says no error: it would never end
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (Status s = AwaitWritable(fd); !s.ok()) return s;
    } else if (errno != EINTR) {
      return Status::FromErrno();
    }
  }
  return {};
}

Status CloseFile(FileHandle& file) {
  if (!file.open()) return {EBADF};
  return close(file.Release()) == 0 ? Status{} : Status::FromErrno();
}

}  // namespace tome
