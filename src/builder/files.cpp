// File reading, the runtime search and the all-or-nothing output.
#include "builder/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tome {

namespace {

std::string Reason(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

bool IsFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string OwnFolder() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  std::string self(buf, static_cast<std::size_t>(n));
  return self.substr(0, self.rfind('/') + 1);
}

bool WriteAll(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

mode_t ExecutableMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0777 & ~mask;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  if (in) s << in.rdbuf();
  if (!in || in.bad()) {
    error = Reason("cannot read", path);
    return false;
  }
  out = s.str();
  return true;
}

bool FindRuntime(std::string& path, std::string& error) {
  const char* env = std::getenv("TOME_RUNTIME");
  if (env != nullptr && *env != '\0') {
    path = env;
    if (IsFile(path)) return true;
    error = "TOME_RUNTIME names " + path + ", which is not a file";
    return false;
  }
  std::string here = OwnFolder();
  for (const char* rel : {"tome-runtime", "../lib/tome/tome-runtime"}) {
    path = here + rel;
    if (!here.empty() && IsFile(path)) return true;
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
  std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = folder + "." + name + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = Reason("cannot create a file in the folder of", path);
    return false;
  }
  bool ok = WriteAll(fd, bytes) && fchmod(fd, ExecutableMode()) == 0;
  ok = (close(fd) == 0) && ok;
  if (ok && rename(temp.c_str(), path.c_str()) == 0) return true;
  error = Reason("cannot write", path);
  unlink(temp.c_str());
  return false;
}

}  // namespace tome
