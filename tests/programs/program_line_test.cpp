// Reading a program line: options, label, command, and the command's
// parameter text split into the child's arguments.
#include "programs/program_line.h"

#include <gtest/gtest.h>

namespace tome::test {
namespace {

// Only the first two option places count, and an unknown letter uses one up: in "-S -Q -P" the P
// is ignored. The closing bracket is looked for after the command's first character, so "[X:]]"
// runs "]" while "[X:]" runs nothing. Blanks before the parameters go, but those at their end
// stay.
TEST(ParseProgramLine, OptionsNameAndParameters) {
  const struct {
    const char* line;
    bool runs;
    const char* name;
    const char* parameters;
    bool noPause, noSwap;
  } cases[] = {
      {"[X -P -S Label:PROG ARG1 ARG2]", true, "PROG", "ARG1 ARG2", true, true},
      {"[X:edit readme.txt]", true, "edit", "readme.txt", false, false},
      {"[X -p -s lower:x]", true, "x", "", true, true},
      {"[X-P:x]", true, "x", "", true, false},
      {"[X -Q -S other letters pass:x]", true, "x", "", false, true},
      {"[X -S -Q -P a third is no option:x]", true, "x", "", false, true},
      {"[X label -P:x]", true, "x", "", false, false},  // options come first
      {"[X: PROG]", true, "", "PROG", false, false},
      {"[X:prog   a  b ]", true, "prog", "a  b ", false, false},
      {"[X:a: b]", true, "a:", "b", false, false},  // the first colon ends the label
      {"[X:]]", true, "]", "", false, false},       // the command is at least one character
      {"[X:a]b]shown", true, "a", "", false, false},
      {"[X:Mixed/Case.Sh ARG]", true, "Mixed/Case.Sh", "ARG", false, false},
      {"[X -P no colon]", false, "", "", false, false},
      {"[X:no bracket", false, "", "", false, false},
      {"[X:]", false, "", "", false, false},
      {"[X -", false, "", "", false, false},
      {"[X", false, "", "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<ProgramCommand> parsed = ParseProgramLine(c.line);
    ASSERT_EQ(parsed.has_value(), c.runs);
    // For a line that does not run, the columns after `runs` are only fillers.
    if (!parsed) continue;
    EXPECT_EQ(parsed->noPause, c.noPause);
    EXPECT_EQ(parsed->noSwap, c.noSwap);
    EXPECT_EQ(parsed->name, c.name);
    EXPECT_EQ(parsed->parameters, c.parameters);
  }
}

TEST(ParseProgramLine, TheParameterTextIsCutToTheCommandTail) {
  // The limit is on the parameters alone: the name "prog" before them takes nothing from it.
  const std::string long200(200, 'a');
  const auto parsed = ParseProgramLine("[X:prog " + long200 + "]");
  // Stops the test here if nothing was parsed, since the next line reads through the optional.
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->parameters, std::string(kMaxParameterText, 'a'));
}

// A quote may open in the middle of a word and joins what it holds to it: x"y z"w is the one
// argument "xy zw". An empty pair still makes an argument, and an unclosed quote reaches to the
// end. Dollar, star, single quote, bar and backslash are plain characters.
TEST(SplitArguments, BlanksSeparateAndQuotesGroup) {
  const struct {
    const char* parameters;
    std::vector<std::string> args;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"a b", {"a", "b"}},
      {"  a   b  ", {"a", "b"}},
      {"\"two words\" c", {"two words", "c"}},
      {"x\"y z\"w", {"xy zw"}},
      {"\"\"", {""}},
      {"a \"\" b", {"a", "", "b"}},
      {"\"runs to the end", {"runs to the end"}},
      {"$HOME *.txt 'q' a|b >c \\", {"$HOME", "*.txt", "'q'", "a|b", ">c", "\\"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters);
    EXPECT_EQ(SplitArguments(c.parameters), c.args);
  }
}

}  // namespace
}  // namespace tome::test
