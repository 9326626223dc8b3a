// --dump of blocks that the builder did not make: refused where they break
// the format, each line cut where the reader stops showing it.
#include <gtest/gtest.h>

#include "blocks_support.h"
#include "builder/build.h"
#include "builder/columns.h"
#include "builder/dump.h"
#include "builder/slot_file.h"

namespace tome::test {
namespace {

using namespace std::string_literals;

// A text without a single line end and `lines` lines that start in it,
// each `step` bytes after the one before.
DocBlocks Endless(std::string text, std::size_t lines, std::size_t step, bool phraseCoded) {
  DocBlocks b;
  b.header->LineCount.set(static_cast<Word>(lines));
  // A step of 0 makes all lines start at byte 0, so that each of them runs through the whole text.
  for (std::size_t i = 0; i < lines; ++i) b.header->LineStart[i].set(static_cast<Word>(i * step));
  b.header->PhraseCoded = phraseCoded ? 1 : 0;
  b.header->PageBreakChar = 0x1E;
  b.header->MenuStyle = 1;
  // With phrases on, one byte of text becomes six control characters, each of which the dump may
  // have to write in a longer form.
  for (PString<6>& e : b.phrases.entries) e.assign("\x01\x02\x03\x04\x05\x06");
  b.text = std::move(text);
  return b;
}

struct Overlong {
  const char* name;
  DocBlocks blocks;
};

TEST(Dump, CutsEachLineWhereTheReaderStopsShowingIt) {
  std::string runs = "\x1B"s;
  // Uncut, these 1000 runs would give 255000 characters on each of the 500 lines.
  for (int i = 0; i < 1000; ++i) runs += "\x07x\xFF";
  Overlong cases[] = {
      {"PhrasesOfControlBytes", Endless(std::string(4000, '\x80'), 1000, 0, true)},
      {"PlainBytes", Endless(std::string(10000, 'a'), 2000, 1, false)},
      {"Tabs", Endless(std::string(3000, '\t'), 100, 3, false)},
      {"Runs", Endless(runs, 500, 0, true)},
  };
  for (Overlong& c : cases) {
    std::string dump, error;
    ASSERT_TRUE(DumpSource(c.blocks, dump, error)) << c.name << ": " << error;
    const std::size_t lines = c.blocks.header->LineCount.get();
    // The bound allows 255 characters of up to five bytes for each line, 12 bytes more per line
    // and 200 for the rest. For the 500 lines of runs that is 643700 bytes.
    EXPECT_LT(dump.size(), lines * (255 * 5 + 12) + 200) << c.name;
    // The dump must be valid source too: built again, it has to give the same number of lines.
    BuildResult again = BuildManual(dump);
    ASSERT_TRUE(again.errors.empty()) << c.name << ": " << again.errors[0].message;
    ASSERT_EQ(again.figures.lines, lines) << c.name;
  }
}

// Blanks the build stored as a tab come back as blanks, which an editor
// cannot show at its own tab stops; only a tab past column 80 stays one.
TEST(Dump, BlanksStayBlanks) {
  const std::string wide = std::string(76, 'w');
  const struct {
    std::string source, line;
  } cases[] = {
      {"a        b\n", "a        b"},
      {"\tc\n", "        c"},
      {"                x\n", "                x"},
      {wide + "\tz\n", wide + "\tz"},
      {"@margin 4\n" + std::string(70, 'm') + "\tz\n", std::string(70, 'm') + "\tz"},
  };
  for (const auto& c : cases) {
    BuildResult built = BuildManual(c.source);
    ASSERT_TRUE(built.errors.empty()) << c.source;
    std::string dump, error;
    ASSERT_TRUE(DumpSource(built.blocks, dump, error)) << error;
    EXPECT_NE(dump.find("\n" + c.line + "\n"), std::string::npos) << dump;
  }
}

TEST(Dump, RefusesBlocksThatBreakTheFormat) {
  DocBlocks none = Endless("x\r", 0, 0, false);
  std::string dump, error;
  EXPECT_FALSE(DumpSource(none, dump, error));
  EXPECT_EQ(error, "the document is damaged: the document has no lines");

  ScratchDir dir;
  ASSERT_EQ(RunTomeBuild({FixturePath("basic.txt"), "-o", dir.File("m")}).status, 0);
  std::string image = ReadFile(dir.File("m"));
  DocBlocks b;
  ASSERT_TRUE(ReadSlot(image, b, error)) << error;
  b.header->LineStart[1].set(65000);
  ASSERT_TRUE(FillSlot(image, b, error)) << error;
  WriteFile(dir.File("m"), image);
  RunResult r = RunTomeBuild({"--dump", dir.File("m")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(dir.File("m") + ": the document is damaged: line 2 starts at byte 65000"),
            std::string::npos)
      << r.err;
  // The blocks are checked before any source is printed, so no partial dump comes out.
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace tome::test
