// What counts as a regular file, and the candidates a search path gives.
#include "platform/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/fs_support.h"

namespace tome {
namespace {

TEST(IsRegularFile, LinksAreFollowedAndNothingElseCounts) {
  test::TempDir dir;
  dir.Write("file", "x");
  dir.Write("empty", "");
  mkdir((dir / "folder").c_str(), 0777);
  // The kind of file has to be found without a plain open for reading, which on a FIFO waits for a
  // writer.
  mkfifo((dir / "fifo").c_str(), 0600);
  symlink((dir / "file").c_str(), (dir / "to-file").c_str());
  symlink((dir / "folder").c_str(), (dir / "to-folder").c_str());
  symlink((dir / "gone").c_str(), (dir / "dangling").c_str());
  const struct {
    const char* name;
    bool regular;
  } cases[] = {
      {"file", true},      {"empty", true},      {"to-file", true},
      {"folder", false},   {"to-folder", false}, {"fifo", false},
      {"dangling", false}, {"missing", false},   {"file/", false},  // a file is no folder
  };
  for (const auto& c : cases) EXPECT_EQ(IsRegularFile(dir / c.name), c.regular) << c.name;
  // A character device is no regular file. This path and the empty one stand outside the table
  // because the loop puts the folder before each name.
  EXPECT_FALSE(IsRegularFile("/dev/null"));
  EXPECT_FALSE(IsRegularFile(""));
}

// The home folder takes the place of the tilde alone and the slash stays, so "~/" gives the home
// folder with a slash at its end. With no home folder the name is left as it is; "~/x" would
// otherwise become "/x", a file in the root.
TEST(WithHomeFolder, OnlyALeadingTildeSlash) {
  const struct {
    std::string name, home, result;
  } cases[] = {
      {"~/notes.txt", "/home/ann", "/home/ann/notes.txt"},
      {"~/", "/home/ann", "/home/ann/"},
      {"~", "/home/ann", "~"},
      {"~ann/x", "/home/ann", "~ann/x"},
      {"a/~/x", "/home/ann", "a/~/x"},
      {"./~/x", "/home/ann", "./~/x"},
      {"~/x", "", "~/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithHomeFolder(c.name, c.home), c.result) << c.name;
}

// Each colon parts two entries, so ":" gives two empty ones and "./x" twice: duplicates are kept.
// An empty path is the exception, with no entry at all. An entry that ends in a slash gets no
// second one, so "/" gives "/x".
TEST(SearchPath, EachEntryInOrderAnEmptyOneBeingTheCurrentDirectory) {
  const struct {
    const char* path;
    std::vector<std::string> candidates;
  } cases[] = {
      {"", {}},
      {"/bin", {"/bin/x"}},
      {"/bin/", {"/bin/x"}},
      {"/usr/bin:/bin", {"/usr/bin/x", "/bin/x"}},
      {"a::b", {"a/x", "./x", "b/x"}},
      {":", {"./x", "./x"}},
      {"/bin:", {"/bin/x", "./x"}},
      {":/bin", {"./x", "/bin/x"}},
      {".", {"./x"}},
      {"/", {"/x"}},
      {"with space:ünï", {"with space/x", "ünï/x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SearchPath(c.path, "x"), c.candidates) << c.path;
}

}  // namespace
}  // namespace tome
