#include "platform/pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace tome {

namespace {

Status Advise(std::span<std::uint8_t> pages, int advice) {
  if (pages.empty()) return {};
  return madvise(pages.data(), pages.size(), advice) == 0 ? Status{} : Status::FromErrno();
}

}  // namespace

std::size_t PageSize() {
  static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

std::span<std::uint8_t> WholePages(std::span<std::uint8_t> bytes) {
  const std::uintptr_t page = PageSize();
  const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t end = (start + bytes.size()) / page * page;
  if (end <= first) return {};
  return {reinterpret_cast<std::uint8_t*>(first), end - first};
}

Status ReleasePages(std::span<std::uint8_t> bytes) {
  return Advise(WholePages(bytes), MADV_DONTNEED);
}

Status PopulatePages(std::span<std::uint8_t> bytes) {
#ifdef MADV_POPULATE_READ
  // Read, not written: a page of a mapped file stays the file's.
  const Status populated = Advise(WholePages(bytes), MADV_POPULATE_READ);
  if (populated.error != EINVAL) return populated;  // EINVAL: a kernel without it
#else
  (void)bytes;
#endif
  return {};
}

ScratchMemory::ScratchMemory(std::size_t size) {
  void* at = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return;
  data_ = static_cast<std::uint8_t*>(at);
  size_ = size;
}

ScratchMemory::~ScratchMemory() {
  if (data_ != nullptr) munmap(data_, size_);
}

}  // namespace tome
