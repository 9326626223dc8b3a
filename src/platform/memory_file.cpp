#include "platform/memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

namespace tome {

Opened MemoryFile(const std::string& name, std::string_view bytes) {
  Opened made{FileHandle(memfd_create(name.c_str(), MFD_CLOEXEC)), {}};
  if (!made.file.open()) return {FileHandle(), Status::FromErrno()};
  made.status = WriteAll(made.file.fd(), bytes);
  if (made.status.ok() && lseek(made.file.fd(), 0, SEEK_SET) != 0)
    made.status = Status::FromErrno();
  if (!made.status.ok()) made.file = FileHandle();
  return made;
}

Status ExecFile(int fd, const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  fexecve(fd, args.data(), environ);
  return Status::FromErrno();
}

}  // namespace tome
