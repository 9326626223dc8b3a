// Any source: the builder refuses it or builds it, and what it builds dumps
// to a source that builds the very same blocks.
#include <cstdlib>
#include <cstring>
#include <string>

#include "builder/build.h"
#include "builder/dump.h"

namespace {

bool SameBlocks(const tome::DocBlocks& a, const tome::DocBlocks& b) {
  return a.text == b.text &&
         std::memcmp(a.header.get(), b.header.get(), sizeof(tome::DocHeader)) == 0 &&
         std::memcmp(&a.phrases, &b.phrases, sizeof(tome::PhraseTable)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string source(reinterpret_cast<const char*>(data), size);
  tome::BuildResult first = tome::BuildManual(source);
  if (!first.errors.empty()) return 0;
  std::string dumped, error;
  if (!tome::DumpSource(first.blocks, dumped, error)) std::abort();
  tome::BuildResult second = tome::BuildManual(dumped);
  if (!second.errors.empty() || !SameBlocks(first.blocks, second.blocks)) std::abort();
  return 0;
}
