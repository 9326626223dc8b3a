// The output of a build: never a file the build reads, never anything but
// a regular file, reached through symbolic links, written whole or not at
// all, and under any name the system allows.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "blocks_support.h"

namespace tome::test {
namespace {

// These tests run tome-build on a fresh scratch folder and then look at what stands at the output
// path and beside it. Each run gives an exit status, an error text and a list of names; the names
// matter because a temporary file left behind would raise their count. IsReader and Kind tell
// whether a file became a reader and whether a node or link survived. A source is a small one with
// a known title, or a fixture from outside the folder.
const std::string kRuntime = std::string(TOME_BINARY_DIR) + "/tome-runtime";
const std::string kSource = "@title Output\nsome text\n";

// Asks the program itself: a dump must open with the title of kSource, so an old or half-written
// file does not pass.
bool IsReader(const std::string& path) {
  return RunTomeBuild({"--dump", path}).out.find("@title Output\n") == 0;
}

// Uses lstat, so a symbolic link is reported as a link and not as its target; a missing path gives
// 0, which equals none of the kinds tested here.
mode_t Kind(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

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
    // The environment names the copy as the runtime, so a wrong write would hit rt and not the
    // built program.
    RunResult r = RunTomeBuild({dir.File("m.txt"), "-o", dir.File(c.output)},
                               "TOME_RUNTIME=" + dir.File("rt"));
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(ReadFile(dir.File("m.txt")), kSource) << c.name;
    // Compared inside EXPECT_TRUE, so a failure does not print two whole executables.
    EXPECT_TRUE(ReadFile(dir.File("rt")) == runtime) << c.name;
    // The five are m.txt, rt, sub, hard and soft; a sixth would be something the refused build
    // left.
    EXPECT_EQ(dir.Names().size(), 5u) << c.name;
  }
}

struct Special {
  const char* name;
  mode_t kind;
  std::function<bool(const std::string&)> make;  // false where the system does not allow it
};

TEST(Output, OnlyARegularFileIsReplaced) {
  const Special cases[] = {
      {"Fifo", S_IFIFO, [](const std::string& p) { return mkfifo(p.c_str(), 0644) == 0; }},
      {"Folder", S_IFDIR, [](const std::string& p) { return mkdir(p.c_str(), 0755) == 0; }},
      {"Device", S_IFCHR,
       [](const std::string& p) { return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
  };
  for (const Special& c : cases) {
    ScratchDir dir;
    WriteFile(dir.File("m.txt"), kSource);
    if (!c.make(dir.File("out"))) continue;  // a device node needs privileges
    RunResult r = RunTomeBuild({dir.File("m.txt"), "-o", dir.File("out")});
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_NE(r.err.find("is not a regular file"), std::string::npos) << c.name << ": " << r.err;
    // The node must still have its own kind: replacing it by renaming a new file over it would
    // show S_IFREG here.
    EXPECT_EQ(Kind(dir.File("out")), c.kind) << c.name;
    EXPECT_EQ(dir.Names().size(), 2u) << c.name;
  }
}

struct Link {
  const char* name;
  std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
  std::string written;                                     // the file that gets the reader
};

TEST(Output, ASymbolicLinkIsFollowed) {
  const Link cases[] = {
      {"ToAFile", {{"out", "sub/file"}}, "sub/file"},
      {"PointingNowhereYet", {{"out", "sub/new"}}, "sub/new"},
      {"Chain", {{"out", "sub/next"}, {"sub/next", "file"}}, "sub/file"},
  };
  for (const Link& c : cases) {
    ScratchDir dir;
    WriteFile(dir.File("m.txt"), kSource);
    std::filesystem::create_directory(dir.File("sub"));
    WriteFile(dir.File("sub/file"), "old");
    // A target is resolved from the folder of its link, so in Chain out leads to sub/next, and its
    // "file" means sub/file.
    for (const auto& [name, target] : c.links)
      std::filesystem::create_symlink(target, dir.File(name));
    RunResult r = RunTomeBuild({dir.File("m.txt"), "-o", dir.File("out")});
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    // The links themselves must remain; a rename onto "out" would turn it into a regular file.
    for (const auto& l : c.links) EXPECT_EQ(Kind(dir.File(l.first)), S_IFLNK) << c.name;
    EXPECT_TRUE(IsReader(dir.File(c.written))) << c.name;
  }
}

TEST(Output, NamesUpToTheSystemLimitWork) {
  const long limit = pathconf(ScratchDir().path.c_str(), _PC_NAME_MAX);
  // Also stops on the -1 of a failed query, and keeps limit - 7 at 2 or more.
  ASSERT_GT(limit, 8);
  // The middle lengths straddle an edge: with seven characters added, a name of limit - 7 still
  // fits and one of limit - 6 does not.
  for (long length : {1L, limit - 7, limit - 6, limit}) {
    ScratchDir dir;
    std::string out = dir.File(std::string(static_cast<std::size_t>(length), 'n'));
    WriteFile(dir.File("m.txt"), kSource);
    RunResult r = RunTomeBuild({dir.File("m.txt"), "-o", out});
    EXPECT_EQ(r.status, 0) << length << ": " << r.err;
    EXPECT_TRUE(IsReader(out)) << length;
    EXPECT_EQ(dir.Names().size(), 2u) << length;
  }
  ScratchDir dir;
  RunResult r =
      RunTomeBuild({FixturePath("basic.txt"), "-o", dir.File(std::string(limit + 1, 'n'))});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("too long"), std::string::npos) << r.err;
  EXPECT_TRUE(dir.Names().empty());
}

TEST(Output, AWriteCutShortLeavesNoFileBehind) {
  // The file-size limit stops the write of the reader, which is far larger.
  ScratchDir dir;
  RunResult r = RunTomeBuild({FixturePath("basic.txt"), "-o", dir.File("out")}, "ulimit -f 64;");
  EXPECT_EQ(r.status, 1);
  // This is the system's text for EFBIG, so the program must outlive the signal SIGXFSZ, whose
  // default action would end it before it could report or tidy up.
  EXPECT_NE(r.err.find("cannot write " + dir.File("out") + ": File too large"), std::string::npos)
      << r.err;
  EXPECT_TRUE(dir.Names().empty());
}

}  // namespace
}  // namespace tome::test
