// Finding a program line's program: as written or along PATH, only files
// that may be run, ".com" before ".exe".
#include "programs/program_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/fs_support.h"

namespace tome::test {
namespace {

namespace fs = std::filesystem;

// a/ b/ and the current directory, with programs, a folder, a plain file.
class ProgramSearch : public testing::Test {
 protected:
  ProgramSearch() : cwd_(dir_.path()) {
    for (const char* name : {"a/tool.exe", "b/tool.com", "b/only", "a/run.sh", "here", "sub/prog",
                             "sub/prog.exe", "b/dir", "b/plain"}) {
      Program(name);
    }
    fs::create_directories(dir_.path() / "a/dir");
    // lnk/.. is deep, not the top: the file checked is deep/prog.
    Program("deep/prog");
    fs::create_directories(dir_.path() / "deep/dir");
    fs::create_directory_symlink(dir_.path() / "deep/dir", dir_.path() / "lnk");
    chmod((dir_.path() / "b/plain").c_str(), 0644);
  }
  void Program(const std::string& name) { chmod(dir_.Write(name, "#!/bin/sh\n").c_str(), 0755); }
  std::string In(const std::string& name) const { return (dir_.path() / name).string(); }

  TempDir dir_;
  ScopedCwd cwd_;
};

TEST_F(ProgramSearch, WhereEachNameIsFound) {
  const std::string a = In("a"), b = In("b");
  const struct {
    const char* name;
    std::string path;  // the search path
    bool found;
    std::string runs;
  } cases[] = {
      {"only", a + ":" + b, true, In("b/only")},
      {"only", "a:b", true, In("b/only")},  // relative entries, made absolute
      {"only", a + "/:" + b + "/", true, In("b/only")},
      {"tool", a + ":" + b, true, In("b/tool.com")},  // .com anywhere before .exe
      {"tool", a, true, In("a/tool.exe")},
      {"tool.exe", b, false, "tool.exe"},  // a dotted name is tried as written alone
      {"run.sh", a, true, In("a/run.sh")},
      {"run", a, false, "run"},
      {"dir", a + ":" + b, true, In("b/dir")},  // a folder is passed over
      {"plain", b, false, "plain"},             // so is a file that may not run
      {"here", a, false, "here"},               // the current directory only by PATH
      {"here", a + "::" + b, true, In("here")},
      {"here", ":" + a, true, In("here")},
      {"here", a + ":", true, In("here")},
      {"here", "", false, "here"},  // an empty PATH has no directories
      {"only", "./b/.:" + a, true, In("b/only")},
      {"prog", In("lnk/.."), true, In("lnk/../prog")},  // run as checked, ".." after the link
      {"prog", "lnk/..", true, In("lnk/../prog")},
      {"sub/prog", a, true, "sub/prog"},  // a path as written, never along PATH
      {"./sub/prog", a, true, "./sub/prog"},
      {"sub/missing", a, false, "sub/missing"},
      {"sub/../here", "", true, "sub/../here"},
      {"/bin/sh", "", true, "/bin/sh"},
      {"", a, false, ""},
      {"ONLY", b, false, "ONLY"},  // the case is kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in " + c.path);
    const FoundProgram found = FindProgram(c.name, c.path);
    EXPECT_EQ(found.found, c.found);
    EXPECT_EQ(found.path, c.runs);
  }
}

TEST_F(ProgramSearch, APathWithoutADotIsTriedWithTheSuffixesAsWritten) {
  fs::remove(dir_.path() / "sub/prog");
  const FoundProgram found = FindProgram("sub/prog", "");
  EXPECT_TRUE(found.found);
  EXPECT_EQ(found.path, "sub/prog.exe");
}

}  // namespace
}  // namespace tome::test
