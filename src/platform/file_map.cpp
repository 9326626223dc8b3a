/*
 * A mapping must begin on a page boundary, so the object keeps two spans: the whole mapping, which
 * is what gets unmapped, and the part inside it that the caller asked for. Moves hand both over
 * and leave the source empty, so one owner unmaps. Dropping pages works on a plain span and leaves
 * the mapping in place.
 */
#include "platform/file_map.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tome {

namespace {

// Not pages.cpp's: that code lies with what only the programs layer runs,
// and this runs at every start of a large reader.
std::uint64_t Page() {
  static const auto size = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  return size;
}

}  // namespace

FileMapping::~FileMapping() {
  Unmap();
}

FileMapping::FileMapping(FileMapping&& other) noexcept
    : whole_(std::exchange(other.whole_, {})), bytes_(std::exchange(other.bytes_, {})) {}

FileMapping& FileMapping::operator=(FileMapping&& other) noexcept {
  if (this != &other) {
    Unmap();
    whole_ = std::exchange(other.whole_, {});
    bytes_ = std::exchange(other.bytes_, {});
  }
  return *this;
}

void FileMapping::Unmap() {
  if (!whole_.empty()) munmap(whole_.data(), whole_.size());
  whole_ = {};
  bytes_ = {};
}

bool FileMapping::Map(const std::string& path, std::uint64_t offset, std::size_t size,
                      std::string& fault) {
  // The old mapping goes first, so a failed call leaves the object empty.
  Unmap();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fault = std::string("cannot open its file: ") + std::strerror(errno), false;
  struct stat st {};
  // Subtracting after the first comparison avoids offset + size, which could overflow.
  const bool whole = fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) >= offset &&
                     static_cast<std::uint64_t>(st.st_size) - offset >= size;
  if (!whole || size == 0) {
    close(fd);
    fault = "its file ends before the data it points to";
    return false;
  }
  // With 4096-byte pages, offset 5000 maps from 4096 and skips 904 bytes.
  const std::uint64_t skip = offset % Page();
  void* at =
      mmap(nullptr, size + skip, PROT_READ, MAP_PRIVATE, fd, static_cast<off_t>(offset - skip));
  // Kept now, since close may change errno.
  const int error = errno;
  close(fd);  // the mapping keeps the file
  if (at == MAP_FAILED)
    return fault = std::string("cannot map its file: ") + std::strerror(error), false;
  whole_ = {static_cast<std::uint8_t*>(at), size + skip};
  bytes_ = whole_.subspan(skip);
  return true;
}

void DropMappedPages(std::span<const std::uint8_t> bytes) {
  const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
  // Rounded inward, so that bytes outside the span keep their pages: with 4096-byte pages, 5000 to
  // 15000 drops only 8192 to 12288. A span that holds no whole page drops nothing.
  const std::uintptr_t first = (start + Page() - 1) / Page() * Page();
  const std::uintptr_t end = (start + bytes.size()) / Page() * Page();
  if (bytes.empty() || end <= first) return;
  madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

}  // namespace tome
