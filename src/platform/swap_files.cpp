/*
 * Picks a private folder for a swap file, makes and sizes the file, and moves its bytes in single
 * scatter-gather calls that both go through Whole. System errors are read from errno right after
 * the failing call; EACCES and EIO are also set here, for a folder that is not private and for a
 * short transfer.
 */
#include "platform/swap_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

namespace tome {

namespace {

constexpr mode_t kPrivate = 0700;
constexpr mode_t kSwapFileMode = 0600;

// The mask 077 covers group and others: mode 0700 passes, 0750 does not. Because lstat does not
// follow links, a link to a private folder fails too.
bool Private(const std::string& dir) {
  struct stat info {};
  if (lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

std::string TemporaryFolder() {
  const char* set = std::getenv("TMPDIR");
  // An unset, empty or relative TMPDIR falls back to /tmp.
  std::string tmp = set != nullptr && *set == '/' ? set : "/tmp";
  while (tmp.size() > 1 && tmp.back() == '/') tmp.pop_back();
  return tmp;
}

CalendarDay DayOf(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  // tm_mon counts from 0, so January's 0 becomes 1; tm_mday already starts at 1.
  return {local.tm_mon + 1, local.tm_mday};
}

std::vector<iovec> Vectors(const ByteSpans& pieces, std::size_t& total) {
  std::vector<iovec> v;
  total = 0;
  for (std::span<std::uint8_t> piece : pieces) {
    v.push_back({piece.data(), piece.size()});
    total += piece.size();
  }
  return v;
}

// Retries only a call that a signal interrupted before any byte moved. A short count is not
// resumed: 4096 bytes moved out of 8192 gives EIO.
template <typename Transfer>
Status Whole(Transfer transfer, int fd, const ByteSpans& pieces, std::int64_t offset) {
  std::size_t total = 0;
  const std::vector<iovec> v = Vectors(pieces, total);
  ssize_t n;
  while ((n = transfer(fd, v.data(), static_cast<int>(v.size()), offset)) < 0 && errno == EINTR) {
  }
  if (n < 0) return Status::FromErrno();
  return static_cast<std::size_t>(n) == total ? Status{} : Status{EIO};
}

}  // namespace

// A runtime folder that is set but not private is passed over, as if unset.
Status PrivateSwapDirectory(std::string& dir) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime == '/' && Private(runtime)) {
    dir = runtime;
    return {};
  }
  dir = TemporaryFolder() + "/tome-" + std::to_string(geteuid());
  // A folder left by an earlier run is fine, but in a shared temporary folder another user may
  // have made it, so Private still decides.
  if (mkdir(dir.c_str(), kPrivate) != 0 && errno != EEXIST) return Status::FromErrno();
  if (Private(dir)) return {};
  dir.clear();
  return {EACCES};
}

std::int64_t FreeSpace(const std::string& dir) {
  struct statvfs fs {};
  if (statvfs(dir.c_str(), &fs) != 0) return -1;
  // Blocks open to unprivileged users, in units of f_frsize: 1000 blocks of 4096 give 4096000
  // bytes.
  return static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
}

Opened CreateSwapFile(const std::string& path) {
  const int fd =
      open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kSwapFileMode);
  if (fd < 0) return {FileHandle(), Status::FromErrno()};
  return {FileHandle(fd), Status{}};
}

Status SetFileSize(int fd, std::int64_t size) {
  return ftruncate(fd, static_cast<off_t>(size)) == 0 ? Status{} : Status::FromErrno();
}

CalendarDay Today() {
  return DayOf(std::time(nullptr));
}

Status FileDay(const std::string& path, CalendarDay& day) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return Status::FromErrno();
  day = DayOf(info.st_mtime);
  return {};
}

bool StillNamedBy(int fd, const std::string& path) {
  struct stat open {
  }, named{};
  if (fstat(fd, &open) != 0 || lstat(path.c_str(), &named) != 0) return false;
  // Inode numbers repeat across file systems, so the device must match as well.
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

Status WriteSpans(int fd, const ByteSpans& pieces, std::int64_t offset) {
  return Whole(pwritev, fd, pieces, offset);
}

Status ReadSpans(int fd, const ByteSpans& pieces, std::int64_t offset) {
  return Whole(preadv, fd, pieces, offset);
}

}  // namespace tome
