// Arbitrary document blocks: every line decodes within its 255 characters
// and no read leaves the block (the sanitizers watch its edges).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "doc/document.h"

namespace {

// The input is: flags, a line count, that many line starts, the phrase
// table (as far as the input goes) and then the text.
struct Blocks {
  std::unique_ptr<tome::DocHeader> header = std::make_unique<tome::DocHeader>();
  tome::PhraseTable phrases{};
  std::vector<tome::Byte> text;
};

Blocks Make(const std::uint8_t* data, std::size_t size) {
  Blocks b;
  std::size_t p = 0;
  auto next = [&]() -> tome::Byte { return p < size ? data[p++] : 0; };
  b.header->PhraseCoded = next() & 1;
  std::size_t lines = next();
  b.header->LineCount.set(static_cast<tome::Word>(lines));
  for (std::size_t i = 0; i < lines; ++i) {
    tome::Byte lo = next();
    b.header->LineStart[i].set(static_cast<tome::Word>(lo | (next() << 8)));
  }
  std::size_t table = std::min(sizeof(tome::PhraseTable), (size - std::min(p, size)) / 2);
  std::memcpy(&b.phrases, data + std::min(p, size), table);
  p += table;
  if (p < size) b.text.assign(data + p, data + size);
  return b;
}

void WalkRuns(const tome::Document& d, std::size_t p) {
  tome::DecodeState s;
  tome::ClassifyLine(d, s, p);
  if (!s.RunLine) return;
  for (++p; tome::ByteAt(d, p) != tome::kLineEnd;) {
    std::size_t before = p;
    tome::ReadRun(d, s, p, 0x07);
    if (p == before || p > d.textSize) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Blocks b = Make(data, size);
  tome::Document d{b.header.get(), b.text.data(), b.text.size(), &b.phrases};
  tome::DecodeState s;
  std::string text;
  for (tome::Word line = 0; line <= b.header->LineCount.get() + 1; ++line) {
    for (bool keep : {false, true}) {
      tome::GetLine(d, s, line, text, keep);
      if (text.size() > 255) std::abort();
    }
    WalkRuns(d, tome::LineStartAt(*b.header, line));
  }
  return 0;
}
