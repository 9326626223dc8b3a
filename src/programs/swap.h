// The swap module: while a child runs, what of the reader the child needs
// none of (the document's blocks, the console's buffers) is copied out to
// expanded memory or to a swap file and its pages are given back to the
// system; when the child has ended they are taken again and the copy comes
// back byte for byte. Used once per run, in the order SwapPrepare,
// SwapRunChild, SwapRelease, through the reader's SwapEntryPoints.
#pragma once

#include <cstdint>
#include <string>

#include "programs/document_pages.h"
#include "programs/program_state.h"
#include "viewer/reader.h"

namespace tome {

constexpr int kEmsRestoreFailed = 253;   // expanded memory lost or damaged
constexpr int kDiskRestoreFailed = 254;  // the swap file unreadable, short or damaged
constexpr int kMemoryRegrowFailed = 255;

// The reader's memory a child needs none of: the document's own pages
// (its blocks when they have none) and the console's buffers.
ByteSpans ReaderSwapRegion(Viewer& r, const ProgramState& p);
// Bytes in the region prepared.
std::int64_t SwapSize(const SwapState& s);

// Readies a route for the whole pages of `region`, the only bytes a swap
// can give back: expanded memory when preferred and there is enough, else
// a new swap file at `path` when its file system has more room than that.
// False when neither, when there is no whole page, or when already
// prepared.
bool SwapPrepare(SwapState& s, ByteSpans region, const std::string& path);
// Swaps the region out, runs the child (path and parameter text as the
// system takes them), swaps it in. Result 1 when nothing went out; with an
// exit code when the region could not be brought back.
SwapRunResult SwapRunChild(SwapState& s, const std::string& path, const std::string& parameters);
// Gives back what SwapPrepare took: the pages, or the swap file (removed
// while it is still the one made).
void SwapRelease(SwapState& s);

// Start-up: the entry points stored, expanded memory preferred. (Inline, as
// the module's own code lies apart with what a session without programs
// never runs.)
inline void StartSwapModule(ProgramState& p) {
  p.swapEntryPoints = {SwapPrepare, SwapRunChild, SwapRelease};
  p.swap.PreferEms = true;
}
// The document moved to pages of its own before its first swap, so that a
// session that runs no program copies nothing.
inline void TakeDocumentPages(Viewer& r, ProgramState& p) {
  if (p.documentPages.pages().empty()) MoveDocumentToOwnPages(r.doc, p.documentPages);
}
// The end of the run, however it ends: whatever is still prepared released.
inline void SwapExitHandler(ProgramState& p) {
  const bool prepared = SwapInEms(p.swap) || SwapOnDisk(p.swap);
  if (prepared && p.swapEntryPoints.SwapRelease != nullptr) p.swapEntryPoints.SwapRelease(p.swap);
}

}  // namespace tome
