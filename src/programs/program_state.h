// What the programs layer keeps in a reader: the swap file's name from one
// run to the next, what the swap module holds for the run in progress, and
// how a run swaps the reader out and in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ems.h"
#include "platform/files.h"
#include "platform/pages.h"
#include "platform/swap_files.h"
#include "programs/child.h"

namespace tome {

// The swap file's name, whose digit goes on from where the previous run
// left it.
struct RunState {
  std::string SwapFileTemplate = "btswap1.$$$";
};

// The swap module: what of the reader a child needs none of, kept outside
// its memory while the child runs. A route is prepared while its handle or
// file is open.
struct SwapState {
  bool PreferEms = true;                  // try expanded memory before the disk
  EmsPages SwapEmsHandle;                 // this run's pages
  EmsFrame SwapFrameSegment;              // where one of them at a time is seen
  FileHandle SwapFileHandle;              // the swap file
  std::string SwapFilePath;               // and its name
  ByteSpans SwapRegion;                   // the reader's memory that goes out for this run
  std::span<const Byte> SwapClean;        // a file's clean pages: dropped, read again later
  std::vector<std::uint64_t> SwapChecks;  // of each page or chunk as it went out
};

inline bool SwapInEms(const SwapState& s) {
  return s.SwapEmsHandle.memory.open();
}
inline bool SwapOnDisk(const SwapState& s) {
  return s.SwapFileHandle.open();
}

// How a swapped run went: the run's result, and the exit code when the
// reader could not be brought back (253 expanded memory, 254 the disk, 255
// its memory), 0 when it was.
struct SwapRunResult {
  Word result = kRunNotSwapped;
  int exitCode = 0;
};

// The swap module's three entry points, stored at start-up; none: no swap.
struct SwapEntryPoints {
  bool (*SwapPrepare)(SwapState& s, ByteSpans region, const std::string& path) = nullptr;
  SwapRunResult (*SwapRunChild)(SwapState& s, const std::string& path,
                                const std::string& parameters) = nullptr;
  void (*SwapRelease)(SwapState& s) = nullptr;
};

// The programs layer's part of a reader.
struct ProgramState {
  PageMapping documentPages;        // the document's blocks, swapped out whole
  RunState run;                     // program lines
  SwapState swap;                   // the reader swapped out around a child
  SwapEntryPoints swapEntryPoints;  // how a child run swaps the reader out and in
};

}  // namespace tome
