// Memory in a mapping of its own: whole pages that no other allocation
// shares, so that giving them back returns them to the system. Not among
// the files kept apart with the programs code: the reader makes one at
// start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tome {

class PageMapping {
 public:
  PageMapping() = default;
  // `size` bytes rounded up to whole pages, zeros; none when the system
  // has none to give.
  explicit PageMapping(std::size_t size);
  ~PageMapping();
  PageMapping(PageMapping&& other) noexcept;
  PageMapping& operator=(PageMapping&& other) noexcept;
  PageMapping(const PageMapping&) = delete;
  PageMapping& operator=(const PageMapping&) = delete;

  std::span<std::uint8_t> pages() const { return pages_; }

 private:
  std::span<std::uint8_t> pages_;
};

// The whole pages inside `bytes` given back to the system when they lie in
// the data the program was loaded with, which reads from its file again
// if touched; elsewhere nothing is done. For data that has been copied and
// is not read again.
void DropLoadedPages(std::span<const std::uint8_t> bytes);

}  // namespace tome
