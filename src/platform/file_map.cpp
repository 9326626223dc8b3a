#include "platform/file_map.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/pages.h"

namespace tome {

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
  Unmap();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fault = std::string("cannot open its file: ") + std::strerror(errno), false;
  struct stat st {};
  const bool whole = fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) >= offset &&
                     static_cast<std::uint64_t>(st.st_size) - offset >= size;
  if (!whole || size == 0) {
    close(fd);
    fault = "its file ends before the data it points to";
    return false;
  }
  const std::uint64_t skip = offset % PageSize();
  void* at =
      mmap(nullptr, size + skip, PROT_READ, MAP_PRIVATE, fd, static_cast<off_t>(offset - skip));
  const int error = errno;
  close(fd);  // the mapping keeps the file
  if (at == MAP_FAILED)
    return fault = std::string("cannot map its file: ") + std::strerror(error), false;
  whole_ = {static_cast<std::uint8_t*>(at), size + skip};
  bytes_ = whole_.subspan(skip);
  return true;
}

void DropMappedPages(std::span<const std::uint8_t> bytes) {
  ReleasePages({const_cast<std::uint8_t*>(bytes.data()), bytes.size()});
}

}  // namespace tome
