// The output of a build: never a file the build reads.
#include <filesystem>

#include <gtest/gtest.h>

#include "blocks_support.h"

namespace tome::test {
namespace {

const std::string kRuntime = std::string(TOME_BINARY_DIR) + "/tome-runtime";
const std::string kSource = "@title Output\nsome text\n";

struct Clash {
  const char* name;
  std::string output;  // relative to the scratch folder, which holds m.txt and rt
  const char* message;
};

TEST(Output, NeverAFileTheBuildReads) {
  const Clash cases[] = {
      {"SourcePath", "m.txt", "is the source"},
      {"SourceByAnotherPath", "sub/../m.txt", "is the source"},
      {"SourceByAHardLink", "hard", "is the source"},
      {"SourceByASymbolicLink", "soft", "is the source"},
      {"Runtime", "rt", "is the reader runtime"},
  };
  for (const Clash& c : cases) {
    ScratchDir dir;
    WriteFile(dir.File("m.txt"), kSource);
    std::filesystem::copy_file(kRuntime, dir.File("rt"));
    std::filesystem::create_directory(dir.File("sub"));
    std::filesystem::create_hard_link(dir.File("m.txt"), dir.File("hard"));
    std::filesystem::create_symlink("m.txt", dir.File("soft"));
    std::string runtime = ReadFile(dir.File("rt"));
    RunResult r = RunTomeBuild({dir.File("m.txt"), "-o", dir.File(c.output)},
                               "TOME_RUNTIME=" + dir.File("rt"));
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(ReadFile(dir.File("m.txt")), kSource) << c.name;
    EXPECT_TRUE(ReadFile(dir.File("rt")) == runtime) << c.name;
    EXPECT_EQ(dir.Names().size(), 5u) << c.name;
  }
}

}  // namespace
}  // namespace tome::test
