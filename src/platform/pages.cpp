#include "platform/pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

// The linker's: where the program's image starts, and where the data read
// from its file ends (the zeroed data follows).
extern "C" char __executable_start[] __attribute__((weak));
extern "C" char _edata[] __attribute__((weak));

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

// The whole pages inside `bytes`.
std::span<std::uint8_t> WholePages(std::span<std::uint8_t> bytes) {
  const std::uintptr_t page = PageSize();
  const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
  // The start is rounded up and the end down, to spare neighbours that share the outer pages. With
  // pages of 4096, bytes 5000 to 13000 give 8192 to 12288: one page.
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t end = (start + bytes.size()) / page * page;
  if (end <= first) return {};
  return {reinterpret_cast<std::uint8_t*>(first), end - first};
}

Status ReleasePages(std::span<std::uint8_t> bytes) {
  // The contents are dropped at once: private anonymous memory reads as zeros afterwards.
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

PageMapping::PageMapping(std::size_t size) {
  const std::size_t page = PageSize();
  const std::size_t whole = (size + page - 1) / page * page;
  if (whole == 0) return;
  void* at = mmap(nullptr, whole, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at != MAP_FAILED) pages_ = {static_cast<std::uint8_t*>(at), whole};
}

PageMapping::~PageMapping() {
  if (!pages_.empty()) munmap(pages_.data(), pages_.size());
}

PageMapping::PageMapping(PageMapping&& other) noexcept : pages_(std::exchange(other.pages_, {})) {}

PageMapping& PageMapping::operator=(PageMapping&& other) noexcept {
  if (this != &other) {
    if (!pages_.empty()) munmap(pages_.data(), pages_.size());
    pages_ = std::exchange(other.pages_, {});
  }
  return *this;
}

void DropLoadedPages(std::span<const std::uint8_t> bytes) {
  const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
  const auto loaded = reinterpret_cast<std::uintptr_t>(__executable_start);
  const auto loadedEnd = reinterpret_cast<std::uintptr_t>(_edata);
  if (loaded == 0 || start < loaded || start + bytes.size() > loadedEnd) return;
  // Only the program's own data: pages it loaded may be given back.
  ReleasePages({const_cast<std::uint8_t*>(bytes.data()), bytes.size()});
}

}  // namespace tome
