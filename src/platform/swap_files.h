// Where the reader keeps a swap file, and the file itself: a folder no one
// else may enter, files made afresh and never through a link, transfers
// whose short counts are seen.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/status.h"

namespace tome {

// The private folder for swap files: $XDG_RUNTIME_DIR when it is set and
// private, else tome-UID in the temporary folder ($TMPDIR, or /tmp), made
// with mode 0700 when missing. Private: a folder (not a link) of this
// user's that no one else may enter; refused when neither is.
Status PrivateSwapDirectory(std::string& dir);

// Bytes this user may still write on the file system of `dir`; -1 when
// the system does not say.
std::int64_t FreeSpace(const std::string& dir);

// A new file at `path`, for reading and writing, mode 0600; refused when
// anything (a file, a link) stands there already.
Opened CreateSwapFile(const std::string& path);

// The file made `size` bytes long; what was never written reads as zeros
// and takes no room.
Status SetFileSize(int fd, std::int64_t size);

// A day of the calendar in local time.
struct CalendarDay {
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};
CalendarDay Today();
// The day the file at `path` (a link not followed) was last written;
// ENOENT when there is none.
Status FileDay(const std::string& path, CalendarDay& day);

// The open file is still the one named `path`: not removed, not replaced.
bool StillNamedBy(int fd, const std::string& path);

using ByteSpans = std::vector<std::span<std::uint8_t>>;
// Every byte of the pieces written, in order, from `offset` on, in one
// transfer; a short one is an error (EIO), as is a short read.
Status WriteSpans(int fd, const ByteSpans& pieces, std::int64_t offset);
Status ReadSpans(int fd, const ByteSpans& pieces, std::int64_t offset);

}  // namespace tome
