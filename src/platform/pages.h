// Memory pages given back to the system while what they held is kept
// elsewhere, and taken again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/status.h"

namespace tome {

std::size_t PageSize();

// The whole pages inside `bytes`: what ReleasePages gives back of them.
std::span<std::uint8_t> WholePages(std::span<std::uint8_t> bytes);

// The whole pages inside `bytes` given back to the system: they leave the
// resident memory, and read afterwards as zeros (or, in a mapped file, as
// the file's bytes), not as what they held. The parts of pages at either end
// are kept.
Status ReleasePages(std::span<std::uint8_t> bytes);

// The pages of `bytes` resident again, read from their file or as zeros,
// so that a lack of memory shows here and not as a fault on the next
// access. Where the system cannot do this ahead, they come back as they are
// touched.
Status PopulatePages(std::span<std::uint8_t> bytes);

// Memory in a mapping of its own: whole pages that no other allocation
// shares, so that giving them back returns them to the system (a scratch
// buffer that leaves nothing resident behind, the document's own pages).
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

  std::span<std::uint8_t> pages() const { return pages_; }  // empty when none could be had

 private:
  std::span<std::uint8_t> pages_;
};

// The whole pages inside `bytes` given back to the system when they lie in
// the data the program was loaded with, which reads from its file again
// if touched; elsewhere nothing is done. For data that has been copied and
// is not read again.
void DropLoadedPages(std::span<const std::uint8_t> bytes);

}  // namespace tome
