// Sending text to a file: the bytes of the format, the question on a file
// that exists with its remembered answer, append across an end-of-file
// byte, Esc at each question and while writing, and the two failures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "output/output.h"
#include "support/fs_support.h"
#include "support/start_support.h"

namespace tome::test {
namespace {

// A reader in a folder of its own, and what T leaves there.
struct ToFile : Session {
  // Declared before cwd, whose initializer asks it for the path; members are destroyed in reverse
  // order, so cwd ends first.
  TempDir dir;
  ScopedCwd cwd{dir.path()};

  Reader& Open(int lines = 3) {
    doc.AddNumberedLines(lines);
    return Start();
  }
  // T with the whole manuscript, the name, Enter, then `more` keys.
  void Send(std::string_view name, const std::vector<Key>& more = {}) {
    // 'W' answers the range question. The whole script is queued first, since SendToFile asks,
    // writes and reports within one call.
    backend.PushKey('W');
    backend.PushText(name);
    backend.PushKey(key::kEnter);
    for (Key k : more) backend.Push(k);
    SendToFile(*reader, reader->output);
  }
  std::string File(const std::string& name = "out.txt") const { return ReadWhole(dir / name); }
  bool Exists(const std::string& name = "out.txt") const {
    return std::filesystem::exists(dir.path() / name);
  }
  // Looks through all the frames kept so far, so a bar that has since been replaced still counts.
  // rfind at position 0 can match at the start of the row alone, so " Filename" finds " Filename
  // to send to: first.txt ".
  bool Shown(std::string_view bar) const {
    for (int f = 0; f < static_cast<int>(backend.shown.size()); ++f) {
      if (backend.ShownRow(f, 25).rfind(bar, 0) == 0) return true;
    }
    return false;
  }
};

const std::string kThreeLines = "\r\n\r\nLine 1\r\nLine 2\r\nLine 3\r\n";

// The margin of 2 goes before each written line. Emphasis codes become angle brackets, 1E
// disappears without a blank, and 0C turns into one blank, so its line is 2 + 1 = 3 blanks.
// "-C-screen only" leaves no line at all, not even an empty one, while the run line that expands
// to the same three characters is written.
TEST(FileFormat, MarginAnglesBlanksUtf8AndNoEndOfFileByte) {
  ToFile s;
  s.doc.header->LeftMargin = 2;
  s.doc.AddLine("plain");
  // The literals are split because a hex escape takes in all the hex digits after it: "\x06bold"
  // would start with the single byte 6B.
  s.doc.AddLine(
      "\x06"
      "bold\x05 and \x03"
      "under\x04 \x10"
      "it\x11");
  s.doc.AddLine("-C-screen only");
  s.doc.AddLine(
      "a\x1E"
      "b");
  s.doc.AddLine("\x0C");
  s.doc.AddLine(std::string("\x1B\x4F\xCD\x03", 4));  // a run of three ═
  s.doc.AddLine("\xC9\xCD\xBB caf\x82");
  s.doc.AddLine("[X p:date]Run");
  s.doc.AddLine("trailing  ");
  // The length 7 is given because the first byte is zero, where a string built from the bare
  // literal would end.
  s.doc.AddLine(
      std::string("\x00-\x01"
                  "C\x01-\x01",
                  7));  // a run line reading -C-
  s.Start();
  s.Send("out.txt");
  EXPECT_EQ(s.File(),
            "\r\n\r\n"
            "  plain\r\n"
            "  <bold> and <under> <it>\r\n"
            "  ab\r\n"
            "   \r\n"
            "  ═══\r\n"
            "  ╔═╗ café\r\n"
            "  [X p:date]Run\r\n"
            "  trailing  \r\n"
            "  -C-\r\n");
  EXPECT_TRUE(s.Shown(" . . . sending text to OUT.TXT "));
  EXPECT_EQ(s.Row(25).substr(0, 4), " L: ");
}

// The limit counts the margin but not the line end: 10 blanks leave room for 255 - 10 = 245 of the
// 250 letters.
TEST(FileFormat, LineCutTo255WithTheMargin) {
  ToFile s;
  s.doc.header->LeftMargin = 10;
  s.doc.AddLine(std::string(250, 'x'));
  s.Start();
  s.Send("out.txt");
  EXPECT_EQ(s.File(), "\r\n\r\n" + std::string(10, ' ') + std::string(245, 'x') + "\r\n");
}

struct ExistingCase {
  const char* name;
  std::string before;
  std::vector<Key> keys;
  std::string after;  // kThreeLines stands for what the command writes
  Byte choice;        // FileExistsChoice afterwards
};

class ExistingFile : public ::testing::TestWithParam<ExistingCase> {};

TEST_P(ExistingFile, QuestionAndResult) {
  const ExistingCase& c = GetParam();
  ToFile s;
  s.Open();
  s.dir.Write("out.txt", c.before);
  s.Send("out.txt", c.keys);
  EXPECT_EQ(s.File(), c.after);
  EXPECT_EQ(s.reader->output.file.FileExistsChoice, c.choice);
  EXPECT_TRUE(s.Shown(" File already exists, <A>ppend or <O>verwrite ? (or Esc) A "));
  EXPECT_EQ(s.backend.Pending(), 0u);
}

// Appending cuts at the 1A and loses what follows it, here "rest". In AnEarlierEndOfFileByteStays
// the 1A stands just before the last 128 bytes and is kept, with the new text after the y's. An
// extended key does not count as the letter or the Esc whose code it shares, so Extended('A') does
// not append and Extended(key::kEsc) does not cancel.
INSTANTIATE_TEST_SUITE_P(
    Answers, ExistingFile,
    ::testing::Values(
        ExistingCase{
            "EnterAppendsAtFirst", "old\r\n", {Plain(key::kEnter)}, "old\r\n" + kThreeLines, 'A'},
        ExistingCase{"OverwriteTyped", "old\r\n", {Plain('o')}, kThreeLines, 'O'},
        ExistingCase{"AppendCutsAtTheEndOfFileByte",
                     "old\r\n\x1A"
                     "rest\x1A",
                     {Plain('a')},
                     "old\r\n" + kThreeLines,
                     'A'},
        ExistingCase{"AnEarlierEndOfFileByteStays",
                     "x\x1A" + std::string(128, 'y'),
                     {Plain('A')},
                     "x\x1A" + std::string(128, 'y') + kThreeLines,
                     'A'},
        ExistingCase{"EscLeavesItAlone", "old\x1A", {Plain(key::kEsc)}, "old\x1A", 'A'},
        ExistingCase{"OtherKeysAreIgnored",
                     "old",
                     {Plain('x'), Plain('Y'), Extended('A'), Extended(key::kEsc), Plain('O')},
                     kThreeLines,
                     'O'}),
    [](const auto& p) { return std::string(p.param.name); });

// The contents show which answer Enter took: overwriting twice leaves one copy of the text,
// appending would have left two.
TEST(ExistingFileChoice, EnterRepeatsTheLastAnswerTyped) {
  ToFile s;
  Reader& r = s.Open();
  s.dir.Write("out.txt", "old");
  s.Send("out.txt", {Plain('o')});
  s.Send("out.txt", {Plain(key::kEnter)});
  EXPECT_EQ(s.File(), kThreeLines);
  EXPECT_TRUE(s.Shown(" File already exists, <A>ppend or <O>verwrite ? (or Esc) O "));
  EXPECT_EQ(r.output.file.FileExistsChoice, 'O');
}

// The second name is queued by hand because Send would add Enter. A name given up with Esc is not
// remembered.
TEST(FileName, OfferedTheNextTimeAndEscWritesNothing) {
  ToFile s;
  Reader& r = s.Open();
  s.Send("first.txt");
  s.backend.PushKey('W');
  s.backend.PushText("second.txt");
  s.backend.PushKey(key::kEsc);
  SendToFile(r, r.output);
  EXPECT_TRUE(s.Shown(" Filename to send to: first.txt "));
  EXPECT_FALSE(s.Exists("second.txt"));
  EXPECT_EQ(r.output.file.LastFileName, "first.txt");
  EXPECT_EQ(s.Row(25).substr(0, 4), " L: ");
}

// The reader runs in a subfolder; "~/" leads to HOME, the tilde elsewhere
// is a character of the name.
TEST(FileName, ALeadingTildeIsTheHomeFolder) {
  ToFile s;
  Reader& r = s.Open();
  const std::filesystem::path sub = s.dir.path() / "sub";
  std::filesystem::create_directory(sub);
  ScopedCwd inSub{sub};
  const char* old = std::getenv("HOME");
  // A copy, because setenv may make the pointer from getenv invalid.
  const std::string kept = old != nullptr ? old : "";
  setenv("HOME", s.dir.path().c_str(), 1);
  s.Send("~/out.txt");
  // The earlier name is offered here; LastFileName below shows that typed text replaces it and is
  // not added to it.
  s.Send("a~b.txt");
  // Removed again when it was not set at first, since an empty HOME is not the same as none.
  old != nullptr ? setenv("HOME", kept.c_str(), 1) : unsetenv("HOME");
  EXPECT_EQ(s.File(), kThreeLines);
  EXPECT_TRUE(std::filesystem::exists(sub / "a~b.txt"));
  EXPECT_EQ(r.output.file.LastFileName, "a~b.txt");
}

TEST(FileName, EscAtTheRangeAsksNoName) {
  ToFile s;
  Reader& r = s.Open();
  s.backend.PushKey(key::kEsc);
  SendToFile(r, r.output);
  EXPECT_FALSE(s.Shown(" Filename"));
  EXPECT_TRUE(std::filesystem::is_empty(s.dir.path()));
}

struct CreateCase {
  const char* name;
  std::string file;
  std::vector<Key> keys;  // after the name
};

class CannotCreate : public ::testing::TestWithParam<CreateCase> {};

TEST_P(CannotCreate, MessageWithTheNameAsTyped) {
  const CreateCase& c = GetParam();
  ToFile s;
  s.Open();
  s.dir.Write("sub/kept", "");
  // Nothing opens this fifo for reading. A blocking open for writing would wait for a reader and
  // hang the test.
  mkfifo((s.dir / "fifo").c_str(), 0600);
  std::vector<Key> keys = c.keys;
  keys.push_back(Plain(' '));  // the key the message waits for
  s.Send(c.file, keys);
  EXPECT_TRUE(s.Shown("  Cannot create " + c.file + ".  Press any key.  "));
  EXPECT_EQ(s.backend.Pending(), 0u);
  EXPECT_EQ(s.Row(25).substr(0, 4), " L: ");
}

// The fifo and the folder exist, so the append or overwrite question comes first and takes 'o' or
// 'a'; the other two names go straight to the message.
INSTANTIATE_TEST_SUITE_P(Names, CannotCreate,
                         ::testing::Values(CreateCase{"MissingFolder", "missing/out.txt", {}},
                                           CreateCase{"AFifoNobodyReads", "fifo", {Plain('o')}},
                                           CreateCase{"EmptyName", "", {}},
                                           CreateCase{"AFolder", "sub", {Plain('o')}},
                                           CreateCase{"AFolderToAppendTo", "sub", {Plain('a')}}),
                         [](const auto& p) { return std::string(p.param.name); });

// The keys typed while lines are written are dropped, so the message's wait
// for a key ends the script here.
TEST(WriteError, DeviceFull) {
  ToFile s;
  s.Open();
  EXPECT_THROW(s.Send("/dev/full", {Plain('o')}), ScriptExhausted);
  EXPECT_TRUE(s.Shown("  File write error.  Press any key.  "));
}

// Files may grow to 2048 bytes: the third buffer fails.
struct SizeLimit {
  rlimit old{};
  SizeLimit() {
    // By default the signal sent at the limit ends the program; when it is ignored, write fails
    // with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Just the soft limit is lowered: without privileges a lowered hard limit could not be raised
    // again in the destructor.
    small.rlim_cur = 2048;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~SizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
};

TEST(WriteError, TheFileKeepsWhatWasWrittenAndTheOutputStops) {
  ToFile s;
  s.Open(400);
  // The full text is 4 + 9 * 8 + 90 * 9 + 301 * 10 = 3896 bytes, well past the limit of 2048, so
  // the write must fail on the way.
  std::string whole = "\r\n\r\n";
  for (int n = 1; n <= 400; ++n) whole += "Line " + std::to_string(n) + "\r\n";
  {
    SizeLimit limit;
    EXPECT_THROW(s.Send("out.txt"), ScriptExhausted);
  }
  EXPECT_TRUE(s.Shown("  File write error.  Press any key.  "));
  EXPECT_EQ(s.File(), whole.substr(0, 2048));
}

TEST(EscWhileWriting, ANewFileGoes) {
  ToFile s;
  s.Open();
  s.Send("out.txt", {Plain('x'), Plain(key::kEsc)});  // x is dropped after line 1
  EXPECT_FALSE(s.Exists());
  EXPECT_EQ(s.backend.Pending(), 0u);
  EXPECT_EQ(s.Row(25).substr(0, 4), " L: ");
  EXPECT_EQ(s.Row(2).substr(0, 6), "Line 1");
}

// An append that runs to its end replaces the 1A and what follows it. Esc must therefore bring
// back "\x1Atail" as well as take the new lines away, so that all 8 bytes are there again.
TEST(EscWhileWriting, AnAppendedFileIsAsItWas) {
  ToFile s;
  s.Open();
  s.dir.Write("out.txt",
              "old\x1A"
              "tail");
  s.Send("out.txt", {Plain('a'), Plain(key::kEsc)});
  EXPECT_EQ(s.File(),
            "old\x1A"
            "tail");
}

enum class Kind { Regular, Fifo, Link, Device };

// What "out.txt" is made as; false when the test cannot make it here.
bool Make(const ToFile& s, Kind kind, FileHandle& reader) {
  const std::string out = s.dir / "out.txt";
  switch (kind) {
    case Kind::Regular:
      s.dir.Write("out.txt", "old");
      return true;
    case Kind::Fifo:
      mkfifo(out.c_str(), 0600);
      // Opened without blocking, or it would wait for a writer. The caller keeps the handle while
      // the text is sent; with no read end open this would be the AFifoNobodyReads case.
      reader = FileHandle(open(out.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
      return reader.open();
    case Kind::Link:
      s.dir.Write("target", "old");
      return symlink("target", out.c_str()) == 0;
    case Kind::Device:  // /dev/null's numbers, which only root may make
      return mknod(out.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
  }
  return false;
}

// The type lstat sees, or 0 when nothing has the name.
mode_t TypeOf(const std::string& path) {
  struct stat st {};
  // stat would follow a link and report its regular target, and LinkStays could not tell a kept
  // link from a replaced one.
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

struct OverwrittenCase {
  const char* name;
  Kind kind;
  mode_t after;  // the type left behind, 0 for none
};

class OverwriteThenStop : public ::testing::TestWithParam<OverwrittenCase> {};

// Esc and a stop request alike end the writing and discard the new text.
TEST_P(OverwriteThenStop, RemovesOnlyARegularFile) {
  const OverwrittenCase& c = GetParam();
  for (Key end : {Plain(key::kEsc), StopFor(StopRequest::Break)}) {
    SCOPED_TRACE(end.stops() ? "stop" : "Esc");
    ToFile s;
    s.Open();
    FileHandle reader;
    // Leaves the whole test, not just this turn of the loop.
    if (!Make(s, c.kind, reader)) GTEST_SKIP() << "cannot make it here";
    s.Send("out.txt", {Plain('o'), end});
    EXPECT_EQ(TypeOf(s.dir / "out.txt"), c.after);
    if (c.kind == Kind::Link) {
      EXPECT_EQ(TypeOf(s.dir / "target"), S_IFREG);
    }
  }
}

// The regular file goes although it held "old" before: once 'o' is chosen the old text is not
// brought back, unlike after an append. The other kinds keep their name and type.
INSTANTIATE_TEST_SUITE_P(Kinds, OverwriteThenStop,
                         ::testing::Values(OverwrittenCase{"RegularFileGoes", Kind::Regular, 0},
                                           OverwrittenCase{"FifoStays", Kind::Fifo, S_IFIFO},
                                           OverwrittenCase{"LinkStays", Kind::Link, S_IFLNK},
                                           OverwrittenCase{"DeviceStays", Kind::Device, S_IFCHR}),
                         [](const auto& p) { return std::string(p.param.name); });

struct TypedAheadCase {
  const char* name;
  std::vector<std::string> lines;
  bool kept;            // the file stays: the Esc was not read while writing
  std::string written;  // what it holds then
};

class EscTypedAhead : public ::testing::TestWithParam<TypedAheadCase> {};

// The keyboard is looked at after each line written, never after one left out.
TEST_P(EscTypedAhead, IsReadOnlyAfterAWrittenLine) {
  const TypedAheadCase& c = GetParam();
  ToFile s;
  for (const std::string& line : c.lines) s.doc.AddLine(line);
  s.Start();
  // The file is new, so no question can take the Esc; it waits in the queue until the writing
  // looks at the keyboard. If that does not happen, one key is left over.
  s.Send("out.txt", {Plain(key::kEsc)});
  EXPECT_EQ(s.Exists(), c.kept);
  EXPECT_EQ(s.backend.Pending(), c.kept ? 1u : 0u);
  if (c.kept) {
    EXPECT_EQ(s.File(), c.written);
  }
}

// The kept files hold just the two opening line ends. In ThenAWrittenLine the Esc is still waiting
// after the hint and is read after "text"; the file is then removed, so written is not compared.
INSTANTIATE_TEST_SUITE_P(
    Lines, EscTypedAhead,
    ::testing::Values(TypedAheadCase{"OnlyAScreenOnlyLine", {"-C-hint"}, true, "\r\n\r\n"},
                      TypedAheadCase{"TwoScreenOnlyLines", {"-C-a", "-C-b"}, true, "\r\n\r\n"},
                      TypedAheadCase{"ThenAWrittenLine", {"-C-hint", "text"}, false, ""},
                      TypedAheadCase{"AWrittenLineFirst", {"text", "-C-hint"}, false, ""}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tome::test
