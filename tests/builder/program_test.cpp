// The tome-build program: builds, round trips through --dump, refusals that
// leave no output, --check figures and the runtime it copies.
#include <elf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "blocks_support.h"
#include "builder/slot_file.h"

namespace tome::test {
namespace {

// Runs tome-build as a separate command on files in a scratch directory and judges it from
// outside: by exit status, by what lands on standard output and standard error, and by which files
// are left. Many of the tests pin exact message text, so rewording a message in the program means
// changing it here too. The round trip tests compare manuals through this helper, which reads the
// document slot of a built executable and joins header, phrase table and text into one string, so
// that two executables can be compared by the manual they carry. Statuses follow one scheme: 0 for
// success, 1 for input or output that fails, 2 for a wrong command line.
std::string SlotBlocks(const std::string& executable) {
  DocBlocks b;
  std::string error;
  EXPECT_TRUE(ReadSlot(ReadFile(executable), b, error)) << executable << ": " << error;
  std::string bytes(reinterpret_cast<const char*>(b.header.get()), sizeof(DocHeader));
  bytes.append(reinterpret_cast<const char*>(&b.phrases), sizeof(PhraseTable));
  return bytes + b.text;
}

// The parameter is the name of a fixture source, so each TEST_P below runs once for every name
// FixtureNames() returns. A new fixture is covered without a change here.
class Fixture : public testing::TestWithParam<std::string> {};

// Follows source, executable, dump, second executable. The dump must therefore be a complete
// source: anything it dropped or failed to escape would change the blocks or stop the second
// build. The steps use ASSERT because each one reads what the step before it made.
TEST_P(Fixture, DumpBuildsTheSameBlocks) {
  ScratchDir dir;
  std::string first = dir.File("first"), second = dir.File("second");
  RunResult built = RunTomeBuild({FixturePath(GetParam()), "-o", first});
  ASSERT_EQ(built.status, 0) << built.err;
  RunResult dump = RunTomeBuild({"--dump", first});
  ASSERT_EQ(dump.status, 0) << dump.err;
  WriteFile(dir.File("dumped.txt"), dump.out);
  RunResult rebuilt = RunTomeBuild({dir.File("dumped.txt"), "-o", second});
  ASSERT_EQ(rebuilt.status, 0) << rebuilt.err << dump.out;
  EXPECT_EQ(SlotBlocks(first), SlotBlocks(second)) << dump.out;
  // Dumping the rebuilt manual must give the same text again, so repeated dumping and building
  // settles at once and does not drift.
  EXPECT_EQ(RunTomeBuild({"--dump", second}).out, dump.out);
}

// The two builds differ in output name and in the order of the arguments, so neither may leave a
// trace in the file, and nor may anything else that varies from run to run.
TEST_P(Fixture, SameSourceGivesTheSameFile) {
  ScratchDir dir;
  ASSERT_EQ(RunTomeBuild({FixturePath(GetParam()), "-o", dir.File("a")}).status, 0);
  ASSERT_EQ(RunTomeBuild({"-o", dir.File("b"), FixturePath(GetParam())}).status, 0);
  // EXPECT_TRUE on the comparison, not EXPECT_EQ, keeps a failure from printing two whole
  // executables.
  EXPECT_TRUE(ReadFile(dir.File("a")) == ReadFile(dir.File("b")));
  struct stat st;
  ASSERT_EQ(stat(dir.File("a").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
}

// Test names must be unique and may hold only letters, digits and underscores, so the part before
// the first dot is taken and other characters become underscores: "basic.txt" gives "basic". Two
// fixtures that differ only after the dot would get the same name, which googletest refuses.
INSTANTIATE_TEST_SUITE_P(Fixtures, Fixture, testing::ValuesIn(FixtureNames()), [](const auto& p) {
  std::string n = p.param.substr(0, p.param.find('.'));
  // The cast matters for bytes above 0x7F: isalnum is undefined for negative values other than
  // EOF.
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

TEST(Program, DumpShowsTheSourceReadably) {
  ScratchDir dir;
  ASSERT_EQ(RunTomeBuild({FixturePath("basic.txt"), "-o", dir.File("m")}).status, 0);
  std::string dump = RunTomeBuild({"--dump", dir.File("m")}).out;
  EXPECT_NE(dump.find("@title The Basic Manual\n@margin 2\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("@section Usage\nPress {b}F{/b} to find a text,{pb} and"), std::string::npos);
  // A line that begins with an at sign must come back with it doubled, and literal braces must
  // come back doubled too. Undoubled, they would be read as a directive or as markup when the dump
  // is built again.
  EXPECT_NE(dump.find("\n@@ starts with an at sign, and {{braces}} stay braces.\n"),
            std::string::npos);
  EXPECT_NE(dump.find("\n        A tab in the source"), std::string::npos) << dump;
  ASSERT_EQ(RunTomeBuild({FixturePath("tabs.txt"), "-o", dir.File("t")}).status, 0);
  std::string tabs = RunTomeBuild({"--dump", dir.File("t")}).out;
  // Here the tab after 72 letters has to come back as a tab character, while the line checked
  // above is expected to begin with eight spaces.
  EXPECT_NE(tabs.find("\n" + std::string(72, 'a') + "\tX\n"), std::string::npos) << tabs;
}

struct Refusal {
  std::string source;
  std::string where;  // what follows the file name
};

TEST(Program, RefusalsNameTheLineAndLeaveNoOutput) {
  const Refusal cases[] = {
      {"good\n@bogus\n", ":2:1: unknown directive @bogus"},
      {"a {zz}\n", ":1:3: unknown markup {zz}"},
      {"@section only\n", ":1: @section with no line after it"},
      {"x\n@menuscreen\nm\n", ":2: @menuscreen without @end"},
  };
  for (const Refusal& c : cases) {
    // A fresh directory for each case, so that the listing at the end of the loop shows only what
    // this run left behind.
    ScratchDir dir;
    WriteFile(dir.File("m.txt"), c.source);
    RunResult r = RunTomeBuild({dir.File("m.txt"), "-o", dir.File("out")});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(dir.File("m.txt") + c.where), std::string::npos) << r.err;
    // The source must be the only entry: this rules out temporary files as well as the output
    // itself.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"m.txt"});
  }
}

struct Shown {
  std::string file, source;
  std::string shown;  // what the message holds instead of the raw bytes
};

TEST(Program, MessagesShowControlCharactersEscaped) {
  const Shown cases[] = {
      {"m.txt", "@bo\x1B]0;x\x07gus\nx\n", ":1:1: unknown directive @bo\\x1B]0;x\\x07gus\n"},
      {"m.txt", "a {zz\rX}\n", ":1:3: unknown markup {zz\\x0DX}\n"},
      {"m.txt", "@margin \u009B1\nx\n", ":1:9: bad number '\\u009B1'"},
      {"m.txt", "@title \u202Eevil\u2028\n@title y\nx\n", ":2: @title given twice"},
      {"m\x1B[2J\xFF.txt", "{q}\n", "/m\\x1B[2J\\xFF.txt:1:1: unknown markup {q}"},
  };
  for (const Shown& c : cases) {
    ScratchDir dir;
    WriteFile(dir.File(c.file), c.source);
    RunResult r = RunTomeBuild({"--check", dir.File(c.file)});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
    // Checks the whole of standard error, not just the expected part. The cast is needed where
    // char is signed: UTF-8 bytes would otherwise be negative and count as control characters.
    for (char ch : r.err)
      EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << r.err;
  }
  // The name of a file that cannot be opened takes another path to the message and must be escaped
  // there as well.
  RunResult r = RunTomeBuild({"--check", "no\x1B[1mfile"});
  EXPECT_NE(r.err.find("cannot read no\\x1B[1mfile"), std::string::npos) << r.err;
}

TEST(Program, ManyErrorsEndWithHowManyMoreThereWere) {
  ScratchDir dir;
  std::string source = "ok\n";
  for (int i = 0; i < 1000; ++i) source += "{q}\n";
  WriteFile(dir.File("m.txt"), source);
  RunResult r = RunTomeBuild({"--check", dir.File("m.txt")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 101);
  EXPECT_NE(r.err.find(dir.File("m.txt") + ":101:1: unknown markup {q}\n"), std::string::npos);
  EXPECT_NE(r.err.find("\n" + dir.File("m.txt") + ": 900 more errors not shown\n"),
            std::string::npos)
      << r.err.substr(r.err.size() - 200);
}

// Errors and warnings share the cap: a thousand errors and a wide line
// show a hundred messages in all.
TEST(Program, OneCapForEveryKindOfMessage) {
  ScratchDir dir;
  std::string source = std::string(100, 'w') + "\n";
  for (int i = 0; i < 1000; ++i) source += "{q}\n";
  WriteFile(dir.File("m.txt"), source);
  RunResult r = RunTomeBuild({"--check", dir.File("m.txt")});
  // A hundred messages and two closing lines, one for each kind. Errors fill the whole cap,
  // leaving 1000 - 100 = 900 of them untold, and the single warning is only counted although its
  // line comes first in the source.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 102) << r.err.substr(r.err.size() - 300);
  EXPECT_NE(r.err.find(": 900 more errors not shown\n"), std::string::npos);
  EXPECT_NE(r.err.find(": 1 more warnings not shown\n"), std::string::npos);
}

// A file of the wrong kind is told in one line, not read for what it is not.
TEST(Program, AFileOfTheWrongKindIsOneLine) {
  ScratchDir dir;
  ASSERT_EQ(RunTomeBuild({FixturePath("basic.txt"), "-o", dir.File("reader")}).status, 0);
  // The length is given because the text holds a NUL: 4 + 1 + 4 + 1 = 10 bytes. Built from the
  // literal alone, the string would end at "text".
  WriteFile(dir.File("nul.txt"), std::string("text\0more\n", 10));
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--check", dir.File("reader")}, "is a program, not a source; --dump prints"},
      {{dir.File("reader"), "-o", dir.File("out")}, "is a program, not a source"},
      {{"--source", dir.File("reader"), "--markdown"}, "is a program, not a source"},
      {{"--check", dir.File("nul.txt")}, "is not a source: it holds NUL bytes"},
      {{"--dump", FixturePath("basic.txt")}, "not a reader executable: no document slot"},
  };
  for (const auto& c : cases) {
    RunResult r = RunTomeBuild(c.args);
    EXPECT_EQ(r.status, 1) << c.args[0];
    // Exactly one newline shows that the contents were not parsed line by line, which could fill
    // the screen with errors about binary data.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err.substr(0, 300);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err.substr(0, 300);
    EXPECT_EQ(r.out, "") << c.args[0];
  }
}

// The output may be replaced only once the source has been accepted. Opening it for writing any
// earlier would already have emptied it.
TEST(Program, AFailedBuildKeepsTheOldOutput) {
  ScratchDir dir;
  WriteFile(dir.File("m.txt"), "{nope}\n");
  WriteFile(dir.File("out"), "old");
  EXPECT_NE(RunTomeBuild({dir.File("m.txt"), "-o", dir.File("out")}).status, 0);
  EXPECT_EQ(ReadFile(dir.File("out")), "old");
}

TEST(Program, CheckPrintsFiguresAlsoOverALimit) {
  ScratchDir dir;
  std::string source;
  for (int i = 0; i < 57; ++i) source += "@section S" + std::to_string(i) + "\nline\n";
  WriteFile(dir.File("m.txt"), source);
  RunResult r = RunTomeBuild({"--check", dir.File("m.txt")});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.out.find("titled_sections: 57\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("titled_sections_left: -1\n"), std::string::npos);
  EXPECT_NE(r.err.find("m.txt:113: more than 56 titled sections"), std::string::npos) << r.err;
  WriteFile(dir.File("one.txt"), "@section Only\nx\n");
  RunResult one = RunTomeBuild({"--check", dir.File("one.txt")});
  EXPECT_EQ(one.status, 0);
  EXPECT_NE(one.err.find(dir.File("one.txt") + ":1: warning: only one titled section"),
            std::string::npos)
      << one.err;
  // Two quotation marks and a dash make three: characters are counted, not their UTF-8 bytes.
  WriteFile(dir.File("quoted.txt"), "“quoted” — in full\n");
  EXPECT_NE(RunTomeBuild({"--check", dir.File("quoted.txt")}).out.find("mapped_characters: 3\n"),
            std::string::npos);
  RunResult ok = RunTomeBuild({"--check", FixturePath("basic.txt")});
  EXPECT_EQ(ok.status, 0) << ok.err;
  // Counts are pinned where the fixture fixes them. For the sizes only the label is checked, so a
  // change in coding does not break the test; the ratio must merely be below one.
  for (const char* name : {"lines: ", "sections: 3\n", "titled_sections: 3\n",
                           "text_bytes: ", "coded_bytes: ", "ratio: 0.", "coded_bytes_left: "})
    EXPECT_NE(ok.out.find(name), std::string::npos) << name;
}

// A Markdown file can be built directly, or turned into a source with --source and built from
// that. Both ways must give the same blocks, so an author can start from the printed source
// without losing anything.
TEST(Program, MarkdownSources) {
  ScratchDir dir;
  const std::string md = dir.File("README.md");
  WriteFile(md, "# Tool\n\nText \u2260.\n\n## Use\n\nRun.\n");
  RunResult built = RunTomeBuild({md, "-o", dir.File("direct")});
  ASSERT_EQ(built.status, 0) << built.err;
  // Compares all of standard error, so a second warning would fail the test too.
  EXPECT_EQ(built.err, md + ":3: warning: no code page 437 form, shown as '?': U+2260\n");
  RunResult source = RunTomeBuild({"--source", md});
  ASSERT_EQ(source.status, 0) << source.err;
  // Searching backwards from position 0 can match only at the very start. The first line names the
  // file without its directory.
  EXPECT_EQ(source.out.rfind("@# Made from README.md by tome-build\n@title Tool\n", 0), 0u);
  WriteFile(dir.File("tuned.txt"), source.out);
  ASSERT_EQ(RunTomeBuild({dir.File("tuned.txt"), "-o", dir.File("tuned")}).status, 0);
  EXPECT_EQ(SlotBlocks(dir.File("direct")), SlotBlocks(dir.File("tuned")));

  // With --strict the same character is an error, no longer a warning: the status is 1, the
  // wording drops the substitute, and no file appears.
  RunResult strict = RunTomeBuild({"--strict", md, "-o", dir.File("strict")});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.err, md + ":3: no code page 437 form: U+2260\n");
  EXPECT_NE(access(dir.File("strict").c_str(), F_OK), 0) << "a refused build writes nothing";
  EXPECT_EQ(RunTomeBuild({"--strict", "--source", md}).status, 1);

  // README.md was taken as Markdown without being told, but a .txt file needs --markdown. Without
  // it --source refuses and its message names the option.
  WriteFile(dir.File("notes.txt"), "# Notes\n\n*x*\n");
  RunResult check = RunTomeBuild({"--markdown", "--check", dir.File("notes.txt")});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_NE(check.out.find("lines: 3\n"), std::string::npos) << check.out;
  RunResult text = RunTomeBuild({"--source", dir.File("notes.txt")});
  EXPECT_EQ(text.status, 1);
  EXPECT_NE(text.err.find("give --markdown"), std::string::npos) << text.err;
}

// Its output not a terminal, the reader that --view runs in tome-build's
// place writes the manual out as text, and its exit status is tome-build's.
// Standard error is no terminal here either, so the warnings are told.
TEST(Program, ViewRunsTheReaderInItsPlace) {
  ScratchDir dir;
  const std::string md = dir.File("README.md");
  WriteFile(md, "# Tool\n\nText \u2260.\n");
  RunResult r = RunTomeBuild({"--view", md});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\n  Text ?.\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, md + ":3: warning: no code page 437 form, shown as '?': U+2260\n");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"README.md"}) << "no file is written";

  // The last argument redirects standard output. Writes to /dev/full fail for lack of space, and
  // since the reader does the writing, this shows that its failure reaches the caller as the exit
  // status.
  RunResult full = RunTomeBuild({"--view", md}, "", ">/dev/full");
  EXPECT_EQ(full.status, 1) << "the reader's failure to write";
  EXPECT_NE(full.err.find("No space left"), std::string::npos) << full.err;

  RunResult strict = RunTomeBuild({"--strict", "--view", md});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.out, "") << "a refused source runs no reader";
  EXPECT_EQ(strict.err, md + ":3: no code page 437 form: U+2260\n");

  // The second argument goes in front of the command, here to set an environment variable for this
  // run alone.
  RunResult noRuntime = RunTomeBuild({"--view", md}, "TOME_RUNTIME=" + dir.File("absent"));
  EXPECT_EQ(noRuntime.status, 1);
  EXPECT_NE(noRuntime.err.find("TOME_RUNTIME"), std::string::npos) << noRuntime.err;
}

// The fake runtime exists but has no slot, so a complaint about the slot proves that this file was
// used and not the default one. A path that does not exist must fail as well, with no quiet return
// to the default.
TEST(Program, RuntimeComesFromTheEnvironmentFirst) {
  ScratchDir dir;
  WriteFile(dir.File("fake"), "not an executable");
  RunResult r = RunTomeBuild({FixturePath("basic.txt"), "-o", dir.File("out")},
                             "TOME_RUNTIME=" + dir.File("fake"));
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("no document slot"), std::string::npos) << r.err;
  RunResult missing = RunTomeBuild({FixturePath("basic.txt"), "-o", dir.File("out")},
                                   "TOME_RUNTIME=" + dir.File("absent"));
  EXPECT_NE(missing.err.find("TOME_RUNTIME"), std::string::npos) << missing.err;
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"fake"});
}

// A bare runtime does have a slot, only an empty one, so the message must differ from the "no
// document slot" given for other files.
TEST(Program, DumpOfABareRuntimeSaysSo) {
  RunResult r = RunTomeBuild({"--dump", std::string(TOME_BINARY_DIR) + "/tome-runtime"});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("carries no manual"), std::string::npos) << r.err;
}

TEST(Program, OutputThatCannotBeWrittenFails) {
  ScratchDir dir;
  ASSERT_EQ(RunTomeBuild({FixturePath("basic.txt"), "-o", dir.File("m")}).status, 0);
  const std::vector<std::string> commands[] = {
      {"--help"}, {"--version"}, {"--check", FixturePath("basic.txt")}, {"--dump", dir.File("m")}};
  for (const auto& args : commands) {
    // The first fails when data is written out, which for short output may not be before the final
    // flush. The second closes descriptor 1, a number that the next file opened would then
    // receive.
    for (const char* to : {">/dev/full", ">&-"}) {
      RunResult r = RunTomeBuild(args, "", to);
      EXPECT_EQ(r.status, 1) << args[0] << " " << to;
      EXPECT_NE(r.err.find("cannot write to standard output"), std::string::npos)
          << args[0] << " " << to << ": " << r.err;
    }
  }
}

TEST(Program, ReadsOnlyRegularFilesOfBoundedSize) {
  ScratchDir dir;
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0644), 0);
  ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0755), 0);
  WriteFile(dir.File("huge"), "");
  // One byte over the limit: 64 * 1048576 + 1 = 67108865. Extending an empty file with truncate
  // leaves a hole, so the test writes no such amount of data.
  ASSERT_EQ(truncate(dir.File("huge").c_str(), (off_t{64} << 20) + 1), 0);
  const std::string fifo = dir.File("fifo"), folder = dir.File("folder"), huge = dir.File("huge");
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--check", fifo}, fifo + " is not a regular file"},
      {{"--dump", fifo}, fifo + " is not a regular file"},
      {{"--check", "/dev/null"}, "/dev/null is not a regular file"},
      {{"--dump", "/dev/null"}, "/dev/null is not a regular file"},
      {{folder, "-o", dir.File("out")}, folder + " is not a regular file"},
      {{"--check", huge}, huge + " is larger than 64 MiB"},
  };
  // When the time runs out, timeout exits with 124, so a hanging read fails the status check below
  // and does not stall the suite.
  for (const auto& [args, message] : cases) {
    // A FIFO that nobody writes to would hold the reading for ever.
    RunResult r = RunTomeBuild(args, "timeout 20");
    EXPECT_EQ(r.status, 1) << args[0] << " " << args[1];
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
}

// The names of an ELF file's sections.
std::vector<std::string> SectionNames(const std::string& image) {
  // Expects a complete 64-bit image in the machine's own byte order and checks no bounds. Headers
  // are copied out with memcpy because their offsets in the string need not be aligned for the
  // structs.
  Elf64_Ehdr eh;
  std::memcpy(&eh, image.data(), sizeof eh);
  auto header = [&](std::size_t i) {
    Elf64_Shdr sh;
    std::memcpy(&sh, image.data() + eh.e_shoff + i * sizeof sh, sizeof sh);
    return sh;
  };
  std::vector<std::string> names;
  // Section e_shstrndx holds all the names, each ended by a NUL, and sh_name is an offset into it.
  // If that section starts at 5000 and sh_name is 17, the name is read from 5017 up to its NUL.
  for (std::size_t i = 0; i < eh.e_shnum; ++i)
    names.push_back(image.data() + header(eh.e_shstrndx).sh_offset + header(i).sh_name);
  return names;
}

TEST(Program, ReadersShipWithoutDebugInformation) {
  ScratchDir dir;
  ASSERT_EQ(RunTomeBuild({FixturePath("basic.txt"), "-o", dir.File("m")}).status, 0);
  std::string image = ReadFile(dir.File("m"));
  // Both checks come before SectionNames, which reads a full header and knows only the 64-bit
  // layout.
  ASSERT_GT(image.size(), sizeof(Elf64_Ehdr));
  ASSERT_EQ(image[EI_CLASS], ELFCLASS64);
  std::vector<std::string> names = SectionNames(image);
  // Also guards the loop below: a list that was empty or misread would pass its checks without
  // proving anything.
  EXPECT_NE(std::find(names.begin(), names.end(), ".tome_doc"), names.end());
  for (const std::string& n : names) {
    // Six characters are the length of ".debug", so ".debug_info" and its kin are caught by one
    // comparison.
    EXPECT_NE(n.substr(0, 6), ".debug") << n;
    EXPECT_NE(n, ".symtab");
  }
}

// Status 2 is for a command line that makes no sense, 1 for a sound one whose file cannot be read.
// Names such as a.md need not exist: getting 2 and not 1 shows that the arguments are judged
// before a file is opened.
TEST(Program, CommandLine) {
  EXPECT_EQ(RunTomeBuild({"--help"}).status, 0);
  EXPECT_NE(RunTomeBuild({"--help"}).out.find("tome-build SOURCE -o OUTPUT"), std::string::npos);
  EXPECT_NE(RunTomeBuild({"--version"}).out.find("tome-build "), std::string::npos);
  EXPECT_EQ(RunTomeBuild({}).status, 2);
  EXPECT_EQ(RunTomeBuild({FixturePath("basic.txt")}).status, 2);  // no -o
  EXPECT_EQ(RunTomeBuild({"--frob", "x"}).status, 2);
  EXPECT_EQ(RunTomeBuild({"--source"}).status, 2);
  EXPECT_EQ(RunTomeBuild({"--source", "a.md", "-o", "b"}).status, 2);
  // The option --view takes one source and goes with neither an output file nor --check, in
  // whichever order they are given.
  const std::vector<std::string> badViews[] = {{"--view"},
                                               {"--view", "a.md", "-o", "b"},
                                               {"--view", "a.md", "b.md"},
                                               {"--view", "--check", "a.md"},
                                               {"--check", "a.md", "--view"}};
  for (const auto& args : badViews) EXPECT_EQ(RunTomeBuild(args).status, 2) << args[1];
  EXPECT_NE(RunTomeBuild({"-h"}).out.find("tome-build --view SOURCE"), std::string::npos);
  // The source may stand anywhere among the options.
  const std::string md = FixturePath("basic.txt");
  for (const auto& args : {std::vector<std::string>{"--check", "--strict", md},
                           std::vector<std::string>{"--strict", "--check", md},
                           std::vector<std::string>{"--check", md, "--strict"},
                           std::vector<std::string>{md, "--check"}})
    EXPECT_EQ(RunTomeBuild(args).status, 0) << args[0] << " " << args[1];
  EXPECT_EQ(RunTomeBuild({"--check", "a.md", "b.md"}).status, 2);
  // A well-formed command line this time, so the absent file gives 1.
  RunResult unreadable = RunTomeBuild({"--check", FixturePath("absent.txt")});
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_NE(unreadable.err.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace tome::test
