// File reading, the runtime search and the all-or-nothing output.
#include "builder/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/self.h"

namespace tome {

namespace {

std::string Reason(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// The program's folder with its closing "/", empty when unknown.
std::string OwnFolder() {
  const std::string dir = ProgramDirectory();
  return dir.empty() || dir == "/" ? dir : dir + "/";
}

std::string Mebibytes(std::size_t n) {
  return std::to_string(n >> 20) + " MiB";
}

// A FIFO or a device may never end (/dev/zero), and a regular file is
// refused by its size before it is read.
bool ReadRegular(int fd, const std::string& path, std::size_t limit, std::string& out,
                 std::string& error) {
  struct stat st;
  if (fstat(fd, &st) != 0) return error = Reason("cannot read", path), false;
  if (!S_ISREG(st.st_mode)) return error = path + " is not a regular file", false;
  if (static_cast<std::size_t>(st.st_size) > limit)
    return error = path + " is larger than " + Mebibytes(limit), false;
  out.clear();
  char buf[1 << 16];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return error = Reason("cannot read", path), false;
    out.append(buf, static_cast<std::size_t>(n));
    if (out.size() > limit) return error = path + " is larger than " + Mebibytes(limit), false;
  }
  return true;
}

// The folder part of a path, with its slash; "" for a bare name.
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

mode_t ExecutableMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0777 & ~mask;
}

// The file a path names once its symbolic links are followed; a link that
// points nowhere yet gives the file it would name, which the build creates.
bool FollowLinks(std::string path, std::string& file, std::string& error) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      file = path;
      return true;
    }
    char buf[4096];
    ssize_t n = readlink(path.c_str(), buf, sizeof buf);
    if (n <= 0 || n == sizeof buf) return error = Reason("cannot follow", path), false;
    std::string target(buf, static_cast<std::size_t>(n));
    path = target[0] == '/' ? target : FolderOf(path) + target;
  }
  error = "cannot follow " + path + ": too many symbolic links";
  return false;
}

// Only a regular file may be replaced: a device or a FIFO under that name
// is not the author's output to overwrite.
bool Replaceable(const std::string& file, std::string& error) {
  struct stat st;
  if (stat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;
  error = file + " exists and is not a regular file; tome-build replaces only regular files";
  return false;
}

// Catchable signals that would end the program wait while the output is
// being written, so that no temporary file outlives it; past the file-size
// limit a write fails instead of killing the program.
class SignalShield {
 public:
  SignalShield() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU,
                  SIGVTALRM, SIGPROF})
      sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, &mask_);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &fileSize_);
  }
  ~SignalShield() {
    sigaction(SIGXFSZ, &fileSize_, nullptr);
    sigprocmask(SIG_SETMASK, &mask_, nullptr);
  }
  SignalShield(const SignalShield&) = delete;
  SignalShield& operator=(const SignalShield&) = delete;

 private:
  sigset_t mask_;
  struct sigaction fileSize_;
};

// False with errno set, for the caller's message.
bool FillFile(int fd, const std::string& bytes) {
  if (const Status s = WriteAll(fd, bytes); !s.ok()) return errno = s.error, false;
  return fchmod(fd, ExecutableMode()) == 0;
}

// Gives the unnamed file fd a short name of its own in folder.
bool NameUnnamed(int fd, const std::string& folder, std::string& name) {
  std::string proc = "/proc/self/fd/" + std::to_string(fd);
  for (int k = 0; k < 100; ++k) {
    name = folder + ".tome-" + std::to_string(getpid()) + "-" + std::to_string(k);
    if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

enum class Written { Done, Failed, Unsupported };

// Writes through a file that has no name until it is whole, so that even a
// kill that nothing can catch leaves nothing behind. Unsupported where the
// file system has no unnamed files or /proc is missing; the named way then
// gives the reason of any other failure.
Written WriteUnnamed(const std::string& file, const std::string& bytes, std::string& error) {
  std::string folder = FolderOf(file);
  int fd = open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0700);
  if (fd < 0) return Written::Unsupported;
  std::string name;
  bool filled = FillFile(fd, bytes), named = filled && NameUnnamed(fd, folder, name);
  int cause = errno;
  close(fd);
  if (filled && !named && cause == ENOENT) return Written::Unsupported;
  if (named && rename(name.c_str(), file.c_str()) == 0) return Written::Done;
  if (named) cause = errno, unlink(name.c_str());
  errno = cause;
  error = Reason("cannot write", file);
  return Written::Failed;
}

// The same through a named temporary file, for file systems without
// unnamed ones.
bool WriteNamed(const std::string& file, const std::string& bytes, std::string& error) {
  std::string temp = FolderOf(file) + ".tome-XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return error = Reason("cannot create a file in the folder of", file), false;
  bool ok = FillFile(fd, bytes);
  ok = (close(fd) == 0) && ok;
  if (ok && rename(temp.c_str(), file.c_str()) == 0) return true;
  error = Reason("cannot write", file);
  unlink(temp.c_str());
  return false;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& out,
                   std::string& error) {
  // Not blocking: a FIFO without a writer must not hold the open.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return error = Reason("cannot read", path), false;
  bool ok = ReadRegular(fd, path, limit, out, error);
  close(fd);
  return ok;
}

bool FindRuntime(std::string& path, std::string& error) {
  const char* env = std::getenv("TOME_RUNTIME");
  if (env != nullptr && *env != '\0') {
    path = env;
    if (IsRegularFile(path)) return true;
    error = "TOME_RUNTIME names " + path + ", which is not a file";
    return false;
  }
  std::string here = OwnFolder();
  for (const char* rel : {"tome-runtime", "../lib/tome/tome-runtime"}) {
    path = here + rel;
    if (!here.empty() && IsRegularFile(path)) return true;
  }
  error =
      "cannot find the reader runtime tome-runtime (beside tome-build, in ../lib/tome, "
      "or named by TOME_RUNTIME)";
  return false;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool WriteExecutable(const std::string& path, const std::string& bytes, std::string& error) {
  std::string file;
  if (!FollowLinks(path, file, error) || !Replaceable(file, error)) return false;
  SignalShield shield;
  Written w = WriteUnnamed(file, bytes, error);
  if (w == Written::Unsupported) return WriteNamed(file, bytes, error);
  return w == Written::Done;
}

}  // namespace tome
