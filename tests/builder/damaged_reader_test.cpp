// A reader whose document slot was changed on disk refuses to start with a
// message that says so, before it touches the terminal, and --dump refuses
// it too.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

#include "blocks_support.h"
#include "builder/build.h"
#include "builder/slot_file.h"

namespace tome::test {
namespace {

// Builds one good reader, then for each case changes a single header field in a copy of it and
// runs the copy, both by itself and through tome-build --dump. ReadSlot takes the document blocks
// out of the image, the case alters the header, and FillSlot puts them back. Both runs must end
// with 1, say on standard error that the document is damaged, and write nothing on standard
// output.
struct Damage {
  const char* name;
  std::function<void(DocHeader&)> apply;
};

TEST(DamagedReader, RefusesToStartAndSaysWhy) {
  const Damage damages[] = {
      {"no lines", [](DocHeader& h) { h.LineCount.set(0); }},
      {"more lines than the format holds", [](DocHeader& h) { h.LineCount.set(16801); }},
      {"a line start past the text", [](DocHeader& h) { h.LineStart[0].set(60000); }},
      {"more sections than the table", [](DocHeader& h) { h.SectionCount = 141; }},
      {"a margin no build gives", [](DocHeader& h) { h.LeftMargin = 200; }},
      {"a colour scheme that does not exist", [](DocHeader& h) { h.SchemeNumber = 200; }},
      {"menu style 0", [](DocHeader& h) { h.MenuStyle = 0; }},
      {"an output permission that does not exist", [](DocHeader& h) { h.OutputPermission = 9; }},
  };
  ScratchDir dir;
  const std::string good = dir.File("good");
  ASSERT_EQ(RunTomeBuild({FixturePath("basic.txt"), "-o", good}).status, 0);
  for (const Damage& d : damages) {
    // The good image is read anew each round, so damages do not add up and a refusal can only be
    // due to this case's field.
    std::string image = ReadFile(good), error;
    DocBlocks b;
    ASSERT_TRUE(ReadSlot(image, b, error)) << error;
    d.apply(*b.header);
    // FillSlot has to accept the damaged header, or the test stops here; the refusal under test is
    // the one made when the slot is read again.
    ASSERT_TRUE(FillSlot(image, b, error)) << error;
    const std::string bad = dir.File("bad");
    WriteFile(bad, image);
    // WriteFile makes a plain file without execute permission, which the shell needs in order to
    // run it.
    chmod(bad.c_str(), 0755);
    const std::string cmd = bad + " >" + dir.File("out") + " 2>" + dir.File("err") + " </dev/null";
    const int raw = std::system(cmd.c_str());
    // A reader killed by a signal does not count as a refusal: only an exit with 1 passes.
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << d.name;
    EXPECT_NE(ReadFile(dir.File("err")).find("is damaged"), std::string::npos) << d.name;
    EXPECT_EQ(ReadFile(dir.File("out")), "") << d.name;
    const RunResult dump = RunTomeBuild({"--dump", bad});
    EXPECT_EQ(dump.status, 1) << d.name;
    EXPECT_NE(dump.err.find("is damaged"), std::string::npos) << d.name << ": " << dump.err;
    EXPECT_EQ(dump.out, "") << d.name;
  }
}

}  // namespace
}  // namespace tome::test
