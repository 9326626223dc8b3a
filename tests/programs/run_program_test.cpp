// Running a program line's command: what is said around the child, the
// arguments it gets, the failures told in words, the wait after it, and a
// resize or a stop during that wait.
#include "programs/run_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "programs/child.h"
#include "programs/run_support.h"
#include "viewer/modal.h"

namespace tome::test {
namespace {

using Lent = std::vector<std::string>;

// As the lent terminal records it: column, row, attribute, text. The 38 characters are centred on
// 80 columns: (80 - 38) / 2 = 21 blanks, so the text starts in column 22.
const std::string kPrompt = "write 22,25 0E Press any key to return to text viewer";

// The document has no program lines of its own, because Run hands the line straight to
// RunProgramLine.
struct RunLine : RunSession {
  RunLine() {
    doc.AddNumberedLines(40);
    Start();
  }
  // Runs the line with the keys queued; what was said on the lent terminal.
  // The run's result is kept in `result`.
  Lent Run(const std::string& line, std::vector<Key> keys = {}) {
    for (Key k : keys) backend.Push(k);
    // Cleared so that each call reports only its own run. Events pushed before the call, such as a
    // resize or a break, stay ahead of these keys.
    backend.lent.clear();
    result = RunProgramLine(*reader, reader->programs, line);
    return backend.lent;
  }
  // The row without the blanks around its text. A blank row gives an empty string.
  std::string Centred(int row) const {
    std::string text = Row(row);
    text.erase(0, text.find_first_not_of(' '));
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  // Empty when the line held no command, which is different from 0, a child that was started.
  std::optional<Word> result;
};

TEST(RunProgramLine, TheChildRunsOnTheLentTerminalAndTheReaderComesBack) {
  RunLine s;
  s.Program("quiet", "#!/bin/sh\nexit 3\n");
  EXPECT_EQ(s.Run("[X:quiet]label", {Plain('a')}),
            (Lent{"suspend", "clear Executing quiet", "keys", kPrompt, "resume"}));
  EXPECT_EQ(s.result, 0) << "whatever the child's exit status";
  EXPECT_EQ(s.backend.Pending(), 0u) << "a key was waited for";
  DrawScreen(*s.reader);  // as the command loop does after the launcher
  EXPECT_EQ(s.Row(25).substr(0, 4), " L: ") << "the instruction bar";
  // With -P both "keys" and the prompt are gone, so no key needs to be queued.
  EXPECT_EQ(s.Run("[X -P:quiet]"), (Lent{"suspend", "clear Executing quiet", "resume"}));
}

TEST(RunProgramLine, TheArgumentsAsTheChildGetsThem) {
  RunLine s;
  // The script's printf repeats its format for each argument, so the brackets show where one ends
  // and the next begins, and "<>" is an empty one. $HOME and * arrive as written, since no shell
  // expands them on the way.
  const std::string dump = s.Program("dump", "#!/bin/sh\nprintf '<%s>' \"$0\" \"$@\" > out\n");
  s.Run("[X -P:dump  a \"b  c\" $HOME *  \"\" d\"e f\"g]");
  EXPECT_EQ(s.Output("out"), "<" + dump + "><a><b  c><$HOME><*><><de fg>");
}

TEST(RunProgramLine, AFailureIsToldAndAKeyAwaited) {
  RunLine s;
  // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
  // the \x7f escape.
  s.Program("garbage",
            "\x7f"
            "ELF and no more");
  s.Program("plain");
  chmod((s.dir.path() / "bin/plain").c_str(), 0644);
  std::filesystem::create_directory(s.dir.path() / "run/folder");
  s.dir.Write("run/here", "#!/bin/sh\n");
  // Made executable so that only its place, outside PATH, can explain why it is not found.
  chmod((s.dir.path() / "run/here").c_str(), 0755);
  const std::string garbage = (s.dir.path() / "bin/garbage").string();
  // Result 2 means that no program was found, 5 that one was found but could not be started. The
  // folder gets 5 because a path with a slash is not looked up along PATH. The null text stands
  // for the message with garbage's full path, known only at run time.
  const struct {
    const char* line;
    Word result;
    const char* said;
  } cases[] = {
      {"[X:nosuch arg]", 2, "nosuch not found.  Press any key."},
      {"[X: nosuch]", 2, "not found.  Press any key."},  // an empty name
      {"[X:plain]", 2, "plain not found.  Press any key."},
      {"[X:here]", 2, "here not found.  Press any key."},  // not on PATH
      {"[X:./missing]", 2, "./missing not found.  Press any key."},
      {"[X:./folder]", 5, "Cannot execute ./folder   Press any key."},
      {"[X:garbage]", 5, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Lent lent = s.Run(c.line, {Plain(' ')});
    EXPECT_EQ(s.result, c.result);
    EXPECT_EQ(lent.back(), "resume") << "the reader's screen, for the message";
    EXPECT_EQ(s.Centred(10), c.said ? c.said : "Cannot execute " + garbage + "   Press any key.");
    // The colour begins with the text, and the blanks before it keep the attribute 0x07.
    const std::size_t first = s.Row(10).find_first_not_of(' ');
    EXPECT_EQ(s.Attrs(10)[first], '\x0E') << "yellow on black";
    EXPECT_EQ(s.Attrs(10)[0], '\x07');
    EXPECT_EQ(s.backend.Pending(), 0u);
  }
}

TEST(RunProgramLine, NotEnoughMemoryHasItsOwnMessage) {
  RunLine s;
  s.Program("quiet");
  // The child's environment would hold this string, so the start fails with E2BIG, which
  // StartResult turns into 8.
  ScopedEnv huge("TOME_TEST_HUGE", std::string(200 * 1024, 'x'));  // more than one string may hold
  s.Run("[X:quiet]", {Plain(' ')});
  EXPECT_EQ(s.result, 8);
  EXPECT_EQ(s.Centred(10), "Not enough memory to run program.");
  EXPECT_EQ(s.Centred(11), "Consider increasing the availability of");
  EXPECT_EQ(s.Centred(12), "either EMS memory or disk space on current drive.");
  EXPECT_EQ(s.Centred(13), "Press any key.");
  // The 14 characters of "Press any key." start at index (80 - 14) / 2 = 33, so 34 lies within
  // them.
  EXPECT_EQ(s.Attrs(13)[34], '\x0E');
}

// The terminal is not even lent, and no key is waited for.
TEST(RunProgramLine, ALineWithoutACommandRunsNothing) {
  RunLine s;
  for (const char* line : {"[X no colon]", "[X:no bracket"}) {
    EXPECT_TRUE(s.Run(line).empty()) << line;
    EXPECT_EQ(s.result, std::nullopt) << line;
  }
}

TEST(RunProgramLine, TheWaitAfterTheChildFollowsAResize) {
  RunLine s;
  s.Program("quiet");
  // Queued ahead of the space, so the wait meets the resize first and writes the prompt again on
  // row 30.
  s.backend.PushResize(30);
  const Lent lent = s.Run("[X:quiet]", {Plain(' ')});
  EXPECT_EQ(lent, (Lent{"suspend", "clear Executing quiet", "keys", kPrompt,
                        "write 22,30 0E Press any key to return to text viewer", "resume"}));
  EXPECT_EQ(ScreenRows(*s.reader), 30);
}

TEST(RunProgramLine, AStopDuringTheWaitEndsItWithTheTerminalStillLent) {
  RunLine s;
  s.Program("quiet");
  s.backend.PushBreak();
  // No "resume" at the end: the reader is stopping and does not take its screen back.
  EXPECT_EQ(s.Run("[X:quiet]"), (Lent{"suspend", "clear Executing quiet", "keys", kPrompt}));
  EXPECT_TRUE(Stopping(*s.reader));
}

// These results choose the message: 2 is "not found", 8 the one about memory, 5 "Cannot execute".
TEST(StartResult, TheStartErrorsAsResults) {
  const struct {
    int error;
    Word result;
  } cases[] = {{0, 0}, {ENOENT, 2}, {ENOMEM, 8}, {E2BIG, 8}, {EACCES, 5}, {ENOEXEC, 5}};
  for (const auto& c : cases) EXPECT_EQ(StartResult({Status{c.error}}), c.result) << c.error;
}

}  // namespace
}  // namespace tome::test
