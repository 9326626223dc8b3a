// Files and descriptors: every descriptor opened here is close-on-exec, so
// that a child program gets only the ones it is handed (0, 1 and 2). Calls
// return a Status rather than throw.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace tome {

// A descriptor that is closed when its owner drops it. Dropping it says
// nothing of a failed close: to learn of one (a written file that did not
// reach its disk), call CloseFile.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept : fd_(other.Release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  int fd() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  // The descriptor, no longer owned.
  int Release();

 private:
  int fd_ = -1;
};

enum class OpenMode {
  Read,    // an existing file
  Write,   // created, or emptied when it exists; never waits for a FIFO's reader
  Append,  // created, or written at its end; the same
  Extend,  // an existing file, read and written at its end
};

struct Opened {
  FileHandle file;  // open when status is ok
  Status status;
};

// Opens `path` close-on-exec; files created get mode 0666 less the umask.
Opened OpenFile(const std::string& path, OpenMode mode);

// A close-on-exec copy of `fd`.
Opened DuplicateFile(int fd);

// Makes `target` a close-on-exec copy of `source` (dup2 would clear the flag).
Status DuplicateOnto(int source, int target);

// Writes every byte: again after a signal interrupted the write, on after a
// short one, and waits when the descriptor is non-blocking and full.
Status WriteAll(int fd, std::string_view bytes);
// The same, but a stop request ends the wait for room with EINTR.
Status WriteAllUnlessStopped(int fd, std::string_view bytes);

// When standard input is not a terminal (a page piped in), the controlling
// terminal (/dev/tty) takes its place, so that keys and a child program's
// input come from where the screen is. ENXIO and the like when there is none.
Status TerminalOnStandardInput();

// Whether anything (a file, a folder, a device) has that name.
bool FileExists(const std::string& path);

// Where an append began: the length of the file once cut, and what the cut
// took off.
struct AppendPoint {
  long long length = 0;
  std::string cutOff;
};

// Cuts a file opened to be extended at the first end-of-file byte (1Ah)
// among its last 128 bytes, as DOS text files end; `point` says where.
Status CutAtEndOfFileMark(int fd, AppendPoint& point);

// Puts a file extended since `point` back as it was, cut bytes included.
Status UndoAppend(int fd, const AppendPoint& point);

Status RemoveFile(const std::string& path);

// Removes `path` only when it names the regular file open on `fd` itself:
// never a device, a FIFO, a link, nor another file put in its place.
Status RemoveIfOpenFile(const std::string& path, int fd);

// Closes the file and says whether the close worked. The descriptor is gone
// either way: a failed close is never tried again.
Status CloseFile(FileHandle& file);

}  // namespace tome
