// The manual written as plain text when standard output is not a terminal,
// and the two arguments answered before anything starts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/info_args.h"
#include "app/plain_text.h"
#include "support/fs_support.h"
#include "support/start_support.h"

namespace tome::test {
namespace {

// Checks what WriteManualAsText puts on a file descriptor and the status it returns, and what
// InfoArgumentText answers to the command line. Written runs the writer on a temporary file and
// hands back status and bytes together, so a test can see that a refusal also left the output
// empty. The test of a failing write opens its own descriptor, as only the status matters there.
struct TextOut {
  int status = -1;
  std::string text;
};

TextOut Written(Session& s) {
  TempDir dir;
  const std::string path = (dir.path() / "out.txt").string();
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  TextOut out;
  out.status = WriteManualAsText(s.Open(), fd);
  // The descriptor stays the caller's to close; the file is then read back by name, in binary, so
  // that the comparison is byte for byte.
  close(fd);
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  out.text = all.str();
  return out;
}

TEST(PlainText, LinesAsTheFileOutputWritesThemInUtf8) {
  Session s;
  s.doc.header->LeftMargin = 2;
  s.doc.header->PhraseCoded = 1;
  // The literal is split because a hex escape takes every hex digit that follows: "\x1Ea" would be
  // one escape. In the result 0x1E vanishes, 0x0C becomes a blank, and the highlight codes turn
  // into angle brackets.
  s.doc.AddLine(
      "\006bold\005 and \003under\004\x1E"
      "a\x0C"
      "b");
  s.doc.AddLine("-C-only on the screen");
  s.doc.AddLine("[X:prog]run it");
  s.doc.AddLine("\x1B\x07\xCD\x03");  // a run of three double lines
  s.doc.AddLine("\t\x82t");           // a tab; phrase 3 ("zz")
  s.doc.AddLine("\x01\xE9");          // a literal line: code page 437's theta
  EXPECT_EQ(Written(s).text,
            "  <bold> and <under>a b\n"
            "  [X:prog]run it\n"
            "  ═══\n"
            "          zzt\n"
            "  \u0398\n");
}

TEST(PlainText, OnlyWhereTheDocumentLetsItBeSaved) {
  for (Byte permission : {0, 1, 2, 3}) {
    Session s;
    s.doc.header->OutputPermission = permission;
    s.doc.AddLine("text");
    const TextOut out = Written(s);
    EXPECT_EQ(out.status, permission == 2 ? 0 : 1) << int(permission);
    EXPECT_EQ(out.text, permission == 2 ? "text\n" : "") << int(permission);
  }
}

TEST(PlainText, AWriteThatFailsIsAFailure) {
  Session s;
  s.doc.AddNumberedLines(10);
  // Opening /dev/full succeeds but writing to it fails for want of space, so the status 1 comes
  // from the write and not from the open.
  const int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(WriteManualAsText(s.Open(), fd), 1);
  close(fd);
}

TEST(InfoArguments, OnlyALoneHelpOrVersion) {
  DocHeader h{};
  h.DocTitle.assign("Guide");
  const struct {
    std::vector<std::string> args;
    std::string begins;  // empty: not answered
  } cases[] = {
      {{"--help"}, "Guide\n\nUsage: manual [SCHEME]"},
      {{"--version"}, "manual (tome reader "},
      {{"-h"}, "Guide\n\nUsage: manual [SCHEME]"},
      {{"-H"}, ""},
      {{"--help", "3"}, ""},
      {{"--HELP"}, ""},
      {{"7"}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) {
    const std::string text = InfoArgumentText(c.args, "/usr/local/bin/manual", h);
    EXPECT_EQ(text.substr(0, c.begins.size()), c.begins);
    // For an empty prefix the comparison above holds whatever the text is; this line is what
    // proves that "-H" or "--help 3" got no answer.
    EXPECT_EQ(text.empty(), c.begins.empty());
  }
}

}  // namespace
}  // namespace tome::test
