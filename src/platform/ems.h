// Expanded memory of the reader's own, after the EMS drivers it stands in
// for: 16 KB logical pages in an in-memory file, reached through a 16 KB
// frame onto which one page at a time is mapped. The driver's size is set
// like theirs, in KB, by the environment variable TOME_EMS: 0 means there
// is no driver.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/files.h"
#include "platform/status.h"

namespace tome {

constexpr std::size_t kEmsPageSize = 16384;
constexpr const char* kEmsSizeVariable = "TOME_EMS";
constexpr std::size_t kEmsDefaultKb = 4096;  // when TOME_EMS is not set, or not a number

// The pages the driver has (TOME_EMS / 16); none: no driver.
std::size_t EmsTotalPages();
inline bool EmsPresent() {
  return EmsTotalPages() > 0;
}

// Allocated pages: a handle's worth. They can be written and read, never
// shortened (a sealed file: no one can make a mapped page vanish).
struct EmsPages {
  FileHandle memory;
  std::size_t count = 0;
};

// The frame: 16 KB of address space that shows one logical page, or none.
class EmsFrame {
 public:
  EmsFrame() = default;
  ~EmsFrame();
  EmsFrame(EmsFrame&& other) noexcept;
  EmsFrame& operator=(EmsFrame&& other) noexcept;
  EmsFrame(const EmsFrame&) = delete;
  EmsFrame& operator=(const EmsFrame&) = delete;

  std::uint8_t* base() const { return base_; }
  bool present() const { return base_ != nullptr; }
  void Reset();  // the address space given back

 private:
  friend Status EmsPageFrame(EmsFrame& frame);
  std::uint8_t* base_ = nullptr;
};

// `count` pages, refused (ENOMEM) beyond what the driver has.
Status EmsAllocate(std::size_t count, EmsPages& pages);
// A frame to map pages onto.
Status EmsPageFrame(EmsFrame& frame);
// Logical page `logical` of `pages` shown in the frame.
Status EmsMapPage(const EmsPages& pages, std::size_t logical, EmsFrame& frame);
// The frame shows no page again.
Status EmsClearFrame(EmsFrame& frame);
// The pages given back; the handle is closed.
void EmsRelease(EmsPages& pages);

}  // namespace tome
