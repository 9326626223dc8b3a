// Arbitrary large-form blocks through the reader's start-up check: where it
// passes, every line decodes within its 255 characters, walks to its end and
// is searched without a read outside the block (the sanitizers watch its
// edges), and the search finds a text where GetLine's text has it.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/keycodes.h"
#include "doc/check.h"
#include "doc/large.h"
#include "doc/line_find.h"
#include "doc/line_walk.h"
#include "large_input.h"

namespace {

using tome::Byte;
using tome::Document;
using tome::LineNo;
namespace fuzz = tome::fuzz;

struct Input {
  std::unique_ptr<tome::DocHeader> header = std::make_unique<tome::DocHeader>();
  tome::PhraseTable phrases{};
  std::vector<Byte> block;  // a copy of its own, so that reads past it are caught
};

void FitText(const tome::DocHeader& h, std::vector<Byte>& block) {
  tome::LargeHead head;
  if (block.size() < sizeof head) return;
  std::memcpy(&head, block.data(), sizeof head);
  const std::size_t menu = h.MenuScreen != 0 ? h.MenuScreenLines : 0;
  const std::size_t tables = tome::LargeBlockSize(head.lineCount.get() + menu, h.SectionCount, 0);
  if (block.size() < tables) return;
  head.textBytes.set(static_cast<std::uint32_t>(block.size() - tables));
  std::memcpy(block.data(), &head, sizeof head);
}

bool Read(const std::uint8_t* data, std::size_t size, Input& in) {
  fuzz::LargeInputHead k;
  if (size < sizeof k) return false;
  std::memcpy(&k, data, sizeof k);
  std::size_t p = sizeof k;
  tome::DocHeader& h = *in.header;
  h.PhraseCoded = (k.flags & fuzz::kPhrased) != 0;
  h.MenuScreen = (k.flags & fuzz::kMenuScreen) != 0;
  h.MenuScreenLines = k.menuScreenLines;
  h.SectionCount = k.sectionCount;
  h.PageBreakChar = k.pageBreakChar;
  h.LeftMargin = k.leftMargin;
  h.MenuStyle = tome::kFirstMenuStyle;
  if (h.PhraseCoded != 0) {
    if (size - p < sizeof in.phrases) return false;
    std::memcpy(&in.phrases, data + p, sizeof in.phrases);
    p += sizeof in.phrases;
  }
  in.block.assign(data + p, data + size);
  if ((k.flags & fuzz::kFitText) != 0) FitText(h, in.block);
  return true;
}

std::string Folded(const Document& d, LineNo line) {
  tome::DecodeState s;
  std::string text;
  tome::GetLine(d, s, line, text, false);
  for (char& c : text) c = static_cast<char>(tome::FoldKey(static_cast<Byte>(c)));
  return text;
}

// Every indexed line, menu-screen lines too, walks to its end inside the text.
void WalkAll(const Document& d) {
  for (LineNo line = 1; line <= tome::IndexedLines(d); ++line) {
    tome::LineWalk w = tome::WalkLine(d, line, 0x07);
    std::size_t items = 0;
    for (tome::LineItem item; tome::NextItem(w, item); ++items) {
      if (w.p > d.textSize || items > d.textSize * tome::kPhraseChars) std::abort();
    }
  }
}

void GetAll(const Document& d) {
  tome::DecodeState s;
  std::string text;
  for (LineNo line = 0; line <= tome::LineCount(d) + 1; ++line) {
    for (bool keep : {false, true}) {
      tome::GetLine(d, s, line, text, keep);
      if (text.size() > tome::kMaxLineChars) std::abort();
    }
  }
}

// A text taken from one line's, chosen by the input's last bytes, looked for
// in every line and the lines either side of the document.
void FindAll(const Document& d, const std::uint8_t* data, std::size_t size) {
  const LineNo count = tome::LineCount(d);
  const std::string from = Folded(d, 1 + data[size - 1] % count);
  std::string wanted = "THE";
  if (!from.empty()) wanted = from.substr(data[size - 2] % from.size(), 1 + data[size - 3] % 24);
  tome::LineFinder finder(d, wanted);
  for (LineNo line = 0; line <= count + 1; ++line) {
    const std::size_t want =
        line >= 1 && line <= count ? Folded(d, line).find(wanted) : std::string::npos;
    if (finder.Find(line) != want) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in;
  if (!Read(data, size, in)) return 0;
  Document d{in.header.get(), nullptr, 0, &in.phrases};
  if (!tome::OpenLargeBlock(in.block, *in.header, d).empty()) return 0;
  if (!tome::CheckDocument(d).empty()) return 0;
  GetAll(d);
  WalkAll(d);
  FindAll(d, data, size);
  return 0;
}
