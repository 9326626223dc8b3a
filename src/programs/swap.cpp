#include "programs/swap.h"

#include <algorithm>
#include <cstring>

#include "platform/file_map.h"
#include "platform/pages.h"
#include "programs/child.h"

namespace tome {

namespace {

constexpr std::size_t kDiskChunk = 32768;  // one transfer of the swap file

std::span<Byte> Bytes(const void* at, std::size_t count) {
  // The document's blocks are the program's own writable copy, read
  // elsewhere through pointers to const.
  return {static_cast<Byte*>(const_cast<void*>(at)), at != nullptr ? count : 0};
}

// Spans that follow each other made one, so that the pages across the
// seam can go out too.
ByteSpans Merged(const ByteSpans& spans) {
  ByteSpans merged;
  for (std::span<Byte> span : spans) {
    if (span.empty()) continue;
    if (!merged.empty() && merged.back().data() + merged.back().size() == span.data()) {
      merged.back() = {merged.back().data(), merged.back().size() + span.size()};
    } else {
      merged.push_back(span);
    }
  }
  return merged;
}

// Only whole pages go out: the bytes of a page that stays would be kept
// twice.
ByteSpans Pages(const ByteSpans& spans) {
  ByteSpans pages;
  for (std::span<Byte> span : Merged(spans)) {
    if (const std::span<Byte> whole = WholePages(span); !whole.empty()) pages.push_back(whole);
  }
  return pages;
}

std::size_t Units(std::int64_t size, std::size_t unit) {
  return (static_cast<std::size_t>(size) + unit - 1) / unit;
}

// Unit `k` of the region: its bytes, as the pieces of the spans they lie in.
ByteSpans Unit(const SwapState& s, std::size_t k, std::size_t unit) {
  std::size_t skip = k * unit, left = unit;
  ByteSpans pieces;
  for (std::span<Byte> span : s.SwapRegion) {
    if (left == 0) break;
    if (skip >= span.size()) {
      skip -= span.size();
      continue;
    }
    pieces.push_back(span.subspan(skip, std::min(left, span.size() - skip)));
    left -= pieces.back().size();
    skip = 0;
  }
  return pieces;
}

std::size_t Length(const ByteSpans& pieces) {
  std::size_t n = 0;
  for (std::span<Byte> piece : pieces) n += piece.size();
  return n;
}

// FNV-1a: a store changed behind our back is told from one left alone.
constexpr std::uint64_t kChecksumStart = 14695981039346656037ull;

std::uint64_t Checksum(std::uint64_t hash, std::span<const Byte> bytes) {
  for (Byte b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return hash;
}

std::uint64_t Checksum(const ByteSpans& pieces) {
  std::uint64_t hash = kChecksumStart;
  for (std::span<const Byte> piece : pieces) hash = Checksum(hash, piece);
  return hash;
}

bool Zeros(std::span<const Byte> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](Byte b) { return b == 0; });
}

struct StoredPage {
  std::size_t at;  // from the start of its unit
  std::span<Byte> bytes;
};

// The pages of a unit that hold anything. A page of zeros is never stored:
// where nothing was written the store reads as zeros, and such a page
// (unused entries of the line index, say) takes no memory in the reader
// either.
std::vector<StoredPage> PagesToStore(const ByteSpans& pieces) {
  const std::size_t page = PageSize();
  std::vector<StoredPage> stored;
  std::size_t at = 0;
  for (std::span<Byte> piece : pieces) {
    for (std::size_t k = 0; k < piece.size(); k += page, at += page) {
      const std::span<Byte> bytes = piece.subspan(k, std::min(page, piece.size() - k));
      if (!Zeros(bytes)) stored.push_back({at, bytes});
    }
  }
  return stored;
}

void CopyOut(const ByteSpans& pieces, Byte* frame) {
  for (const StoredPage& p : PagesToStore(pieces)) {
    std::copy(p.bytes.begin(), p.bytes.end(), frame + p.at);
  }
}

bool WriteOut(int fd, const ByteSpans& pieces, std::int64_t unitAt) {
  for (const StoredPage& p : PagesToStore(pieces)) {
    if (!WriteSpans(fd, {p.bytes}, unitAt + static_cast<std::int64_t>(p.at)).ok()) return false;
  }
  return true;
}

// Only what differs is written: a page of the program's file left as it was
// stays the file's, shared and clean, rather than becoming a private copy.
void CopyIn(const Byte* from, const ByteSpans& pieces) {
  constexpr std::size_t kBlock = 4096;
  for (std::span<Byte> piece : pieces) {
    for (std::size_t at = 0; at < piece.size(); at += kBlock) {
      const std::size_t n = std::min(kBlock, piece.size() - at);
      if (std::memcmp(piece.data() + at, from + at, n) != 0) {
        std::memcpy(piece.data() + at, from + at, n);
      }
    }
    from += piece.size();
  }
}

bool Intact(const Byte* from, std::size_t length, std::uint64_t check) {
  return Checksum(kChecksumStart, {from, length}) == check;
}

bool PrepareEms(SwapState& s) {
  if (!EmsAllocate(Units(SwapSize(s), kEmsPageSize), s.SwapEmsHandle).ok()) return false;
  if (EmsPageFrame(s.SwapFrameSegment).ok()) return true;
  EmsRelease(s.SwapEmsHandle);
  return false;
}

bool PrepareDisk(SwapState& s, const std::string& path) {
  if (path.empty()) return false;
  s.SwapFilePath = path;
  const std::string dir = path.substr(0, path.find_last_of('/') + 1);
  if (FreeSpace(dir.empty() ? "." : dir) <= SwapSize(s)) return false;
  Opened file = CreateSwapFile(path);
  if (!file.status.ok()) return false;
  // Sized at once, so that the pages never written read back as zeros; a
  // size past the file-size limit is refused here, and the file goes.
  if (!SetFileSize(file.file.fd(), SwapSize(s)).ok()) {
    RemoveFile(path);
    return false;
  }
  s.SwapFileHandle = std::move(file.file);
  return true;
}

bool SwapOutEms(SwapState& s) {
  bool copied = true;
  for (std::size_t page = 0; copied && page < s.SwapEmsHandle.count; ++page) {
    const ByteSpans pieces = Unit(s, page, kEmsPageSize);
    copied = EmsMapPage(s.SwapEmsHandle, page, s.SwapFrameSegment).ok();
    if (copied) CopyOut(pieces, s.SwapFrameSegment.base());
    s.SwapChecks.push_back(Checksum(pieces));
  }
  EmsClearFrame(s.SwapFrameSegment);
  return copied;
}

bool SwapOutDisk(SwapState& s) {
  for (std::size_t chunk = 0; chunk < Units(SwapSize(s), kDiskChunk); ++chunk) {
    const ByteSpans pieces = Unit(s, chunk, kDiskChunk);
    const auto at = static_cast<std::int64_t>(chunk * kDiskChunk);
    if (!WriteOut(s.SwapFileHandle.fd(), pieces, at)) return false;
    s.SwapChecks.push_back(Checksum(pieces));
  }
  return true;
}

int SwapInFromEms(SwapState& s) {
  int exitCode = 0;
  for (std::size_t page = 0; exitCode == 0 && page < s.SwapEmsHandle.count; ++page) {
    const ByteSpans pieces = Unit(s, page, kEmsPageSize);
    const Byte* frame = s.SwapFrameSegment.base();
    const bool mapped = EmsMapPage(s.SwapEmsHandle, page, s.SwapFrameSegment).ok();
    if (!mapped || !Intact(frame, Length(pieces), s.SwapChecks[page])) exitCode = kEmsRestoreFailed;
    if (exitCode == 0) CopyIn(frame, pieces);
  }
  EmsClearFrame(s.SwapFrameSegment);
  return exitCode;
}

// Each chunk is read aside and checked before any of it is written back.
// Read through the descriptor: a file renamed or removed meanwhile still
// holds what went out, and the checksums tell whether it does.
int SwapInFromDisk(SwapState& s) {
  const int fd = s.SwapFileHandle.fd();
  const PageMapping scratch(kDiskChunk);
  Byte* const read = scratch.pages().data();
  if (read == nullptr) return kDiskRestoreFailed;
  for (std::size_t chunk = 0; chunk < Units(SwapSize(s), kDiskChunk); ++chunk) {
    const ByteSpans pieces = Unit(s, chunk, kDiskChunk);
    const std::size_t length = Length(pieces);
    const auto at = static_cast<std::int64_t>(chunk * kDiskChunk);
    if (!ReadSpans(fd, {{read, length}}, at).ok()) return kDiskRestoreFailed;
    if (!Intact(read, length, s.SwapChecks[chunk])) return kDiskRestoreFailed;
    CopyIn(read, pieces);
  }
  return 0;
}

bool SwapOut(SwapState& s) {
  if (SwapInEms(s)) return SwapOutEms(s);
  return SwapOnDisk(s) && SwapOutDisk(s);
}

int SwapIn(SwapState& s) {
  return SwapInEms(s) ? SwapInFromEms(s) : SwapInFromDisk(s);
}

bool ReleaseRegion(const SwapState& s) {
  for (std::span<Byte> span : s.SwapRegion) {
    if (!ReleasePages(span).ok()) return false;
  }
  return true;
}

bool GrowRegion(const SwapState& s) {
  for (std::span<Byte> span : s.SwapRegion) {
    if (!PopulatePages(span).ok()) return false;
  }
  return true;
}

}  // namespace

ByteSpans ReaderSwapRegion(Viewer& r, const ProgramState& p) {
  const Document& d = r.doc;
  const std::span<Byte> own = p.documentPages.pages();
  ByteSpans region = {own};
  if (own.empty()) {
    region = {Bytes(d.header, sizeof(DocHeader)), Bytes(d.phrases, sizeof(PhraseTable)),
              Bytes(d.text, OwnTextSize(d))};
  }
  const Console& c = r.console;
  region.push_back(Bytes(c.cells.data(), c.cells.size() * sizeof(Cell)));
  for (int i = 0; i < c.PopupDepth; ++i) {
    const std::vector<Cell>& saved = c.PopupStack[static_cast<std::size_t>(i)]->buffer;
    region.push_back(Bytes(saved.data(), saved.size() * sizeof(Cell)));
  }
  return region;
}

std::int64_t SwapSize(const SwapState& s) {
  return static_cast<std::int64_t>(Length(s.SwapRegion));
}

bool SwapPrepare(SwapState& s, ByteSpans region, const std::string& path) {
  if (SwapInEms(s) || SwapOnDisk(s)) return false;
  s.SwapRegion = Pages(region);
  if (SwapSize(s) <= 0) return false;
  if (s.PreferEms && EmsPresent() && PrepareEms(s)) return true;
  return PrepareDisk(s, path);
}

SwapRunResult SwapRunChild(SwapState& s, const std::string& path, const std::string& parameters) {
  SwapRunResult run;
  s.SwapChecks.clear();
  if (!SwapOut(s)) return run;
  // Pages that would not go leave the child without running, the copy intact.
  if (ReleaseRegion(s)) {
    DropMappedPages(s.SwapClean);
    run.result = StartChild(path, parameters);
  }
  run.exitCode = GrowRegion(s) ? SwapIn(s) : kMemoryRegrowFailed;
  return run;
}

void SwapRelease(SwapState& s) {
  if (SwapInEms(s)) {
    EmsRelease(s.SwapEmsHandle);
    s.SwapFrameSegment.Reset();
  } else if (SwapOnDisk(s)) {
    if (StillNamedBy(s.SwapFileHandle.fd(), s.SwapFilePath)) RemoveFile(s.SwapFilePath);
    s.SwapFileHandle = FileHandle();
  }
  s.SwapRegion.clear();
  s.SwapClean = {};
  s.SwapChecks.clear();
}

}  // namespace tome
