// Seeds for the large-form fuzz target: small manuals built as tome-build
// builds them, their blocks then laid out in the large form (which a manual
// this small never gets), with and without their phrase table.
//   large_seeds OUTDIR SOURCE...
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "builder/build.h"
#include "builder/slot_file.h"
#include "large_input.h"

namespace {

using namespace tome;

template <typename T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The small form's line index as the large form holds it.
DocBlocks LargeIndex(const DocBlocks& b) {
  const Document d = DocumentOf(b);
  DocBlocks large;
  large.large = true;
  large.lineCount = LineCount(d);
  large.lineStarts.resize(IndexedLines(d));
  for (std::size_t i = 1; i <= large.lineStarts.size(); ++i)
    large.lineStarts[i - 1].set(static_cast<LineNo>(LineStart(d, i)));
  large.sectionStarts.resize(b.header->SectionCount);
  for (std::size_t i = 1; i <= large.sectionStarts.size(); ++i)
    large.sectionStarts[i - 1].set(SectionStart(d, i));
  large.text = b.text;
  return large;
}

// The blocks' document as the fuzz target's input.
std::string Seed(const DocBlocks& b, bool phrased) {
  const DocHeader& h = *b.header;
  fuzz::LargeInputHead k{};
  k.flags = static_cast<std::uint8_t>((phrased ? fuzz::kPhrased : 0) |
                                      (h.MenuScreen != 0 ? fuzz::kMenuScreen : 0));
  k.menuScreenLines = h.MenuScreenLines;
  k.sectionCount = h.SectionCount;
  k.pageBreakChar = h.PageBreakChar;
  k.leftMargin = h.LeftMargin;
  std::string out;
  Put(out, k);
  if (phrased) Put(out, b.phrases);
  return out + LargeBlock(LargeIndex(b));
}

bool Write(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: large_seeds OUTDIR SOURCE...\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::string source{std::istreambuf_iterator<char>(in), {}};
    const BuildResult r = BuildManual(source);
    if (!r.errors.empty() || r.blocks.large) {
      std::cerr << argv[i] << ": not a small manual that builds\n";
      return 1;
    }
    const std::string stem = std::filesystem::path(argv[i]).stem().string();
    const bool phrased = r.blocks.header->PhraseCoded != 0;
    if (!Write(dir / stem, Seed(r.blocks, phrased)) ||
        (phrased && !Write(dir / (stem + "-unphrased"), Seed(r.blocks, false)))) {
      std::cerr << dir.string() << ": cannot write a seed\n";
      return 1;
    }
  }
  return 0;
}
