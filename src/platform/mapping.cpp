#include "platform/mapping.h"

#include <sys/mman.h>
#include <unistd.h>

#include <utility>

// The linker's: where the program's image starts, and where the data read
// from its file ends (the zeroed data follows).
extern "C" char __executable_start[] __attribute__((weak));
extern "C" char _edata[] __attribute__((weak));

namespace tome {

namespace {

std::uintptr_t Page() {
  return static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

PageMapping::PageMapping(std::size_t size) {
  const std::uintptr_t page = Page();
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
  const std::uintptr_t page = Page();
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t end = (start + bytes.size()) / page * page;
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

}  // namespace tome
