// Lines as text files and pipes get them: every character as the screen
// shows it, in UTF-8 with no control byte, and the emphasis markers left out
// where they would push a table's or a banner's drawing out of line or
// would mark nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "output/text_lines.h"
#include "platform/utf8.h"
#include "support/start_support.h"

namespace tome::test {
namespace {

struct LineCase {
  std::string stored;  // the document line, no margin
  std::string written;
};

std::string Written(std::string_view stored) {
  Session s;
  s.doc.AddLine(stored);
  std::string out;
  EXPECT_TRUE(FileLineText(s.Open(), 1, out));
  return out;
}

bool HasControlByte(std::string_view s) {
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return static_cast<Byte>(c) < 0x20 || c == 0x7F; });
}

TEST(FileLineText, PictureCharactersBelowBlankAsTheirGlyphs) {
  // clang-format off
  const LineCase cases[] = {
      {"\x07 a bullet", "• a bullet"},
      {"see \x15" "2", "see §2"},
      {"\x18\x19 and \x1B\x1A", "↑↓ and ←→"},
      {"x\x1B[31mred", "x←[31mred"},  // no escape sequence reaches a terminal
      {"end of file\x1A", "end of file→"},
      {"a\x01\x02\x0E\x0F", "a☺☻♫☼"},
      {"lf\x0A vt\x0B", "lf◙ vt♂"},  // a line feed in a line is no line end
      {"\x1C\x1D\x1F", "∟↔▼"},
      {"house\x7F", "house⌂"},
      {"tab\tstop", "tab        stop"},  // a tab is eight blanks, never ○
      {"form\x0C" "feed", "form feed"},
      {"page\x1E" "break", "pagebreak"},  // 1Eh is the fixture's page break
  };
  // clang-format on
  for (const LineCase& c : cases) {
    const std::string out = Written(c.stored);
    EXPECT_EQ(out, c.written) << c.stored;
    EXPECT_TRUE(IsValidUtf8(out)) << c.stored;
    EXPECT_FALSE(HasControlByte(out)) << c.stored;
  }
}

TEST(FileLineText, MarkersLeftOutWhereTheyWouldShiftDrawing) {
  // clang-format off
  const LineCase cases[] = {
      // a table's bold header row lines up with the rows below it
      {"\xB3 \x06Name\x05 \xB3 \x06Size\x05 \xB3", "│ Name │ Size │"},
      {"\xB3 \x03" "a\x04 \xB3 b\x10" "c\x11 \xB3", "│ a │ bc │"},
      // a banner's closing blocks stay where the screen shows them
      {"\xB0\xB1\xB2 \x06Title\x05 \xB2\xB1\xB0", "░▒▓ Title ▓▒░"},
      // an emphasis over a border: both markers go, never one
      {"\xB3 \x06" "a \xB3 b\x05 c", "│ a │ b c"},
      // drawing only before the markers: nothing right of them to shift
      {"\xB3 a quote with \x06" "bold\x05", "│ a quote with <bold>"},
      {"\006bold\x05 prose", "<bold> prose"},
      // the drawing range's ends: » and α are letters, ░ and ▀ drawing
      {"\x06x\x05\xAF\xE0", "<x>»α"},
      {"\x06x\x05\xB0", "x░"},
      {"\x06x\x05\xDF", "x▀"},
  };
  // clang-format on
  for (const LineCase& c : cases) EXPECT_EQ(Written(c.stored), c.written) << c.stored;
}

// As the empty pair that keeps a converted line's "-C-" from hiding it.
TEST(FileLineText, AnEmphasisAroundNothingLeavesNoMarkers) {
  // clang-format off
  const LineCase cases[] = {
      {"\x06\x05-C-x", "-C-x"},
      {"a\x10\x11" "b\x03\x04", "ab"},
      {"\x06\x04x", "x"},  // any off code ends any emphasis
      {"\x06\x05\x06" "b\x05", "<b>"},
      {"a\x05\x06" "b", "a><b"},  // an off code then an on code is no pair
      {"\x06\x10x\x11", "<<x>"},
  };
  // clang-format on
  for (const LineCase& c : cases) EXPECT_EQ(Written(c.stored), c.written) << c.stored;
}

TEST(FileLineText, APageBreakCharacterInTheDrawingRangeIsNoDrawing) {
  Session s;
  s.doc.header->PageBreakChar = 0xB3;
  s.doc.AddLine("\006bold\x05\xB3 \xB4");
  s.doc.AddLine("\006bold\x05\xB3");
  std::string out;
  Reader& r = s.Open();
  ASSERT_TRUE(FileLineText(r, 1, out));
  EXPECT_EQ(out, "bold ┤");
  ASSERT_TRUE(FileLineText(r, 2, out));
  EXPECT_EQ(out, "<bold>");
}

}  // namespace
}  // namespace tome::test
