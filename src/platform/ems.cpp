/*
 * Keeps the pages in a memory file and shows them one at a time at a fixed address. EmsPageFrame
 * must first reserve the address range and EmsAllocate create the file; EmsMapPage then lays a
 * page over the range, and EmsClearFrame lays an empty reservation over it again. A pointer into
 * the frame therefore shows whichever page was mapped last.
 */
#include "platform/ems.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace tome {

namespace {

constexpr std::size_t kPageKb = kEmsPageSize / 1024;

// The whole value must be a number: "2048K", an empty value or one too large gives the default,
// while "0" is taken as it is.
std::size_t DriverKb() {
  const char* value = std::getenv(kEmsSizeVariable);
  if (value == nullptr) return kEmsDefaultKb;
  std::size_t kb = 0;
  const char* end = value + std::strlen(value);
  const auto [stop, error] = std::from_chars(value, end, kb);
  return error == std::errc() && stop == end && stop != value ? kb : kEmsDefaultKb;
}

Status Result(bool worked) {
  return worked ? Status{} : Status::FromErrno();
}

// Address space that shows nothing, at `at` when given.
void* Reserve(void* at) {
  // MAP_FIXED replaces the old mapping in one step, so the range is never free for another mapping
  // to take.
  const int fixed = at != nullptr ? MAP_FIXED : 0;
  return mmap(at, kEmsPageSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | fixed, -1,
              0);
}

// A page of the file that is not all there would fault when read.
bool Whole(const EmsPages& pages, std::size_t logical) {
  struct stat info {};
  if (fstat(pages.memory.fd(), &info) != 0) return false;
  // Page 2 needs a file of at least 3 * 16384 = 49152 bytes.
  return static_cast<std::size_t>(info.st_size) >= (logical + 1) * kEmsPageSize;
}

}  // namespace

std::size_t EmsTotalPages() {
  // Rounded down: 4096 KB make 256 pages, 15 KB make none.
  return DriverKb() / kPageKb;
}

EmsFrame::~EmsFrame() {
  Reset();
}

EmsFrame::EmsFrame(EmsFrame&& other) noexcept : base_(std::exchange(other.base_, nullptr)) {}

EmsFrame& EmsFrame::operator=(EmsFrame&& other) noexcept {
  if (this != &other) {
    Reset();
    base_ = std::exchange(other.base_, nullptr);
  }
  return *this;
}

void EmsFrame::Reset() {
  if (base_ != nullptr) munmap(base_, kEmsPageSize);
  base_ = nullptr;
}

Status EmsAllocate(std::size_t count, EmsPages& pages) {
  if (count == 0 || count > EmsTotalPages()) return {ENOMEM};
  FileHandle memory(memfd_create("tome-ems", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (!memory.open()) return Status::FromErrno();
  const auto size = static_cast<off_t>(count * kEmsPageSize);
  if (ftruncate(memory.fd(), size) != 0) return Status::FromErrno();
  // Sealed only once it has its size; F_SEAL_SEAL then bars any further seals.
  if (fcntl(memory.fd(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL) != 0) return Status::FromErrno();
  // Assigned last, so a failure leaves the caller's `pages` as they were.
  pages = {std::move(memory), count};
  return {};
}

Status EmsPageFrame(EmsFrame& frame) {
  frame.Reset();
  void* at = Reserve(nullptr);
  if (at == MAP_FAILED) return Status::FromErrno();
  frame.base_ = static_cast<std::uint8_t*>(at);
  return {};
}

Status EmsMapPage(const EmsPages& pages, std::size_t logical, EmsFrame& frame) {
  if (!frame.present() || logical >= pages.count || !Whole(pages, logical)) return {ENXIO};
  const auto offset = static_cast<off_t>(logical * kEmsPageSize);
  // MAP_SHARED sends writes to the file, so they are still there when another page has taken the
  // frame and this one returns.
  void* at = mmap(frame.base(), kEmsPageSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED,
                  pages.memory.fd(), offset);
  return Result(at != MAP_FAILED);
}

Status EmsClearFrame(EmsFrame& frame) {
  if (!frame.present()) return {ENXIO};
  return Result(Reserve(frame.base()) != MAP_FAILED);
}

void EmsRelease(EmsPages& pages) {
  // This closes the descriptor; a page still mapped in a frame stays readable, as the mapping
  // itself holds the file.
  pages.memory = FileHandle();
  pages.count = 0;
}

}  // namespace tome
