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

// Memory of a mapping of its own, given back whole when dropped: a scratch
// buffer that leaves nothing resident behind.
class ScratchMemory {
 public:
  explicit ScratchMemory(std::size_t size);
  ~ScratchMemory();
  ScratchMemory(const ScratchMemory&) = delete;
  ScratchMemory& operator=(const ScratchMemory&) = delete;

  std::uint8_t* data() const { return data_; }  // nullptr when none could be had
  std::size_t size() const { return size_; }

 private:
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace tome
