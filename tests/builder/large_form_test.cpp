// The two forms of the document: a manual that fits the small form builds
// the reader it always built; one past either of its limits builds the large
// form, up to 99 999 lines; the large form round trips through the image and
// --dump, and a reader whose appended block is gone or damaged refuses to
// start.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "blocks_support.h"
#include "builder/build.h"
#include "builder/dump.h"
#include "builder/slot_file.h"
#include "doc/check.h"
#include "doc/large.h"
#include "doc/slot.h"

namespace tome::test {
namespace {

std::string Runtime() {
  return ReadFile(TOME_BINARY_DIR "/tome-runtime");
}

std::string Repeat(std::size_t n, const std::string& line) {
  std::string s;
  s.reserve(n * line.size());
  for (std::size_t i = 0; i < n; ++i) s += line;
  return s;
}

struct LineEdge {
  const char* name;
  std::size_t lines;
  bool large;
  const char* refusal;  // "" when it builds
};

TEST(LargeForm, TheLineCountChoosesTheFormUpTo99999) {
  const LineEdge cases[] = {
      {"AtTheSmallLimit", 16800, false, ""},
      {"OnePast", 16801, true, ""},
      {"TheMostAllowed", 99999, true, ""},
      {"OnePastThatIsRefused", 100000, false,
       "m.txt:100000: more than 99999 lines (menu-screen lines included): 100000 in all, 1 over"},
  };
  for (const LineEdge& c : cases) {
    const BuildResult r = BuildManual(Repeat(c.lines, "l\n"));
    const std::string told = FormatDiagnostics("m.txt", r.errors, "errors");
    if (*c.refusal != '\0') {
      EXPECT_NE(told.find(c.refusal), std::string::npos) << c.name << ": " << told;
      continue;
    }
    EXPECT_EQ(told, "") << c.name;
    EXPECT_EQ(r.blocks.large, c.large) << c.name;
    EXPECT_EQ(r.figures.large, c.large) << c.name;
    const Document d = DocumentOf(r.blocks);
    EXPECT_EQ(LineCount(d), c.lines) << c.name;
    EXPECT_EQ(CheckDocument(d), "") << c.name;
  }
}

// Coded lines of exactly `bytes` bytes in all, none the tail of another:
// each ends in an id of its own.
std::vector<std::string> CodedLines(std::size_t bytes) {
  std::vector<std::string> lines;
  constexpr std::size_t kLine = 100;
  for (std::size_t id = 0; bytes > 0; ++id) {
    const std::size_t n = std::min(kLine, bytes);
    std::string tail = "#" + std::to_string(id) + "\r";
    std::string line = std::string(n > tail.size() ? n - tail.size() : 0, 'x') + tail;
    line.erase(0, line.size() - n);  // the last, short one keeps its id's end
    lines.push_back(line);
    bytes -= n;
  }
  return lines;
}

struct TextEdge {
  const char* name;
  std::size_t bytes;
  bool large;
};

TEST(LargeForm, TheCodedTextChoosesTheForm) {
  const TextEdge cases[] = {{"AtTheSmallLimit", 65535, false}, {"OnePast", 65536, true}};
  for (const TextEdge& c : cases) {
    Manual m;
    CodedManual coded;
    coded.phraseCoded = false;
    coded.lines = CodedLines(c.bytes);
    m.lines.resize(coded.lines.size());
    const TextLayout layout = ShareTails(coded.lines);
    ASSERT_EQ(layout.text.size(), c.bytes) << c.name;
    const DocBlocks b = MakeBlocks(m, coded, layout);
    EXPECT_EQ(b.large, c.large) << c.name;
    EXPECT_EQ(b.text, layout.text) << c.name;
    std::string image = Runtime(), error;
    const std::size_t runtimeSize = image.size();
    ASSERT_TRUE(FillSlot(image, b, error)) << c.name << ": " << error;
    const std::size_t appended = c.large ? LargeBlockSize(coded.lines.size(), 0, c.bytes) : 0;
    EXPECT_EQ(image.size(), runtimeSize + appended) << c.name;
    DocBlocks back;
    ASSERT_TRUE(ReadSlot(image, back, error)) << c.name << ": " << error;
    EXPECT_EQ(back.text, b.text) << c.name;
    EXPECT_EQ(back.lineStarts.size(), b.lineStarts.size()) << c.name;
    EXPECT_EQ(CheckDocument(DocumentOf(back)), "") << c.name;
  }
}

// FNV-1a of the slot as the builder wrote it before the large form existed:
// a manual that fits is filled into the very same bytes, and nothing is
// appended to the runtime.
std::uint64_t Fnv(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325u;
  for (char c : bytes) h = (h ^ static_cast<Byte>(c)) * 0x100000001b3u;
  return h;
}

TEST(LargeForm, AManualThatFitsBuildsTheSameSlotAsBefore) {
  const struct {
    std::string source;
    std::uint64_t slot;
  } cases[] = {{FixturePath("settings.txt"), 0xa795b84f1f07ade2u},
               {FixturePath("painted.txt"), 0x16b4515201904b1du}};
  ScratchDir dir;
  const std::string runtime = Runtime();
  for (const auto& c : cases) {
    ASSERT_EQ(RunTomeBuild({c.source, "-o", dir.File("r")}).status, 0) << c.source;
    const std::string image = ReadFile(dir.File("r"));
    EXPECT_EQ(image.size(), runtime.size()) << c.source;
    // The filled slot's head, not a copy of the magic among the constants.
    const std::string head =
        std::string(kSlotMagic, sizeof kSlotMagic) + std::string("\x01\0\0\0\x60\x90\0\0", 8);
    const std::size_t at = image.find(head);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(Fnv(std::string_view(image).substr(at, sizeof(DocSlot))), c.slot) << c.source;
    EXPECT_EQ(image.substr(0, at), runtime.substr(0, at)) << c.source;
    EXPECT_EQ(image.substr(at + sizeof(DocSlot)), runtime.substr(at + sizeof(DocSlot)));
  }
}

// 30 000 lines in titled sections, with painted lines and a menu screen.
std::string LargeSource() {
  std::string s = "@title Large\n";
  for (int i = 1; i <= 30000; ++i) {
    if (i % 1000 == 1) s += "@section Part " + std::to_string(i / 1000 + 1) + "\n";
    s += i % 97 == 0 ? "@paint 1F painted " + std::to_string(i) + "\n"
                     : "Line " + std::to_string(i) + " of {b}many{/b}\n";
  }
  return s + "@menuscreen\n@paint 1F menu screen\n@end\n";
}

TEST(LargeForm, DumpGivesASourceThatBuildsTheSameImage) {
  ScratchDir dir;
  WriteFile(dir.File("m.txt"), LargeSource());
  ASSERT_EQ(RunTomeBuild({dir.File("m.txt"), "-o", dir.File("r")}).status, 0);
  const RunResult dump = RunTomeBuild({"--dump", dir.File("r")});
  ASSERT_EQ(dump.status, 0) << dump.err;
  WriteFile(dir.File("again.txt"), dump.out);
  ASSERT_EQ(RunTomeBuild({dir.File("again.txt"), "-o", dir.File("again")}).status, 0);
  EXPECT_EQ(ReadFile(dir.File("again")), ReadFile(dir.File("r")));
  EXPECT_EQ(RunTomeBuild({"--dump", dir.File("again")}).out, dump.out);
  const RunResult check = RunTomeBuild({"--check", dir.File("m.txt")});
  for (const char* figure : {"lines: 30000\n", "form: large\n", "lines_left: 69998\n",
                             "lines_used_percent: 30\n", "coded_bytes_used_percent: 0\n"})
    EXPECT_NE(check.out.find(figure), std::string::npos) << figure << check.out;
}

int RunReader(const std::string& reader, const ScratchDir& dir) {
  const std::string cmd = reader + " >" + dir.File("out") + " 2>" + dir.File("err") + " </dev/null";
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Its start-up check looks at the block's head and tables, not at its text.
TEST(LargeForm, AReaderWhoseBlockIsGoneOrDamagedRefusesToStart) {
  ScratchDir dir;
  WriteFile(dir.File("m.txt"), LargeSource());
  const std::string good = dir.File("good");
  ASSERT_EQ(RunTomeBuild({dir.File("m.txt"), "-o", good}).status, 0);
  ASSERT_EQ(RunReader(good, dir), 0) << ReadFile(dir.File("err"));
  EXPECT_TRUE(ReadFile(dir.File("out")).ends_with("Line 30000 of <many>\n"));
  const std::string image = ReadFile(good);
  DocBlocks b;
  std::string error;
  ASSERT_TRUE(ReadSlot(image, b, error)) << error;
  const std::size_t block =
      image.size() - LargeBlockSize(b.lineStarts.size(), b.sectionStarts.size(), b.text.size());
  const struct {
    const char* name;
    std::string image;
    const char* told;
  } cases[] = {
      {"Cut", image.substr(0, image.size() - 1), "missing or cut short"},
      {"NoBlock", image.substr(0, block), "missing or cut short"},
      {"LineStartPastTheText",
       image.substr(0, block + sizeof(LargeHead)) + std::string("\xff\xff\xff\x7f", 4) +
           image.substr(block + sizeof(LargeHead) + 4),
       "line 1 starts at byte 2147483647"},
      {"SectionsOutOfOrder",
       image.substr(0, block + sizeof(LargeHead) + 4 * b.lineStarts.size() + 4) +
           std::string("\x01\x00\x00\x00", 4) +
           image.substr(block + sizeof(LargeHead) + 4 * b.lineStarts.size() + 8),
       "section 2 starts at line 1, not after section 1"},
  };
  for (const auto& c : cases) {
    const std::string bad = dir.File("bad");
    WriteFile(bad, c.image);
    chmod(bad.c_str(), 0755);
    EXPECT_EQ(RunReader(bad, dir), 1) << c.name;
    const std::string err = ReadFile(dir.File("err"));
    EXPECT_NE(err.find("is damaged"), std::string::npos) << c.name << ": " << err;
    EXPECT_NE(err.find(c.told), std::string::npos) << c.name << ": " << err;
    EXPECT_EQ(ReadFile(dir.File("out")), "") << c.name;
    EXPECT_EQ(RunTomeBuild({"--dump", bad}).status, 1) << c.name;
  }
  // strip rewrites the program from its sections and drops what follows.
  const std::string stripped = dir.File("stripped");
  ASSERT_EQ(std::system(("strip -o " + stripped + " " + good).c_str()), 0);
  EXPECT_EQ(RunReader(stripped, dir), 1);
  EXPECT_NE(ReadFile(dir.File("err")).find("strip"), std::string::npos)
      << ReadFile(dir.File("err"));
}

}  // namespace
}  // namespace tome::test
