// The line editor, the prompt around it, and the upper-case copy.
#include <string>
#include <vector>

#include "console/console_fixture.h"

namespace tome {
namespace {

// One key of a script; a character stands for itself.
struct Stroke {
  constexpr Stroke(Key k) : key(k) {}
  constexpr Stroke(Byte ch) : key(Plain(ch)) {}
  Key key;
};

constexpr Key kHome = Extended(key::kHome), kUp = Extended(key::kUp), kLeft = Extended(key::kLeft),
              kRight = Extended(key::kRight), kEnd = Extended(key::kEnd),
              kDown = Extended(key::kDown), kIns = Extended(key::kIns), kDel = Extended(key::kDel);
constexpr Key kBack = Plain(key::kBackspace), kEnter = Plain(key::kEnter), kEsc = Plain(key::kEsc);

constexpr int kCol = 10, kRow = 5, kMaxLen = 10;

class EditorTest : public ConsoleTest {
 protected:
  void Push(const std::vector<Stroke>& keys) {
    for (const Stroke& k : keys) backend.Push(k.key);
  }
  // Queues the whole script first, because EditField reads from the back end until a key ends the
  // edit. The script, or the events queued before it, must therefore hold an ending key.
  std::string Edit(const std::string& defaultText, const std::vector<Stroke>& keys) {
    Push(keys);
    return EditField(c, kCol, kRow, kMaxLen, defaultText, exitKey);
  }
  std::string Field() const { return Text(kCol, kRow, kMaxLen); }
  // The cursor's place in the field, 1 on its first column.
  int CursorInField() const { return c.cursorCol - kCol + 1; }

  Key exitKey;
};

// The text must not be longer than kMaxLen: the subtraction is unsigned and would wrap to a huge
// count.
std::string Padded(const std::string& text) {
  return text + std::string(kMaxLen - text.size(), ' ');
}

// The cursor starts behind the default, and the first accepted key decides whether the default
// stays. With "abc", Left goes from place 4 to 3, and x inserted there gives "abxc" with the
// cursor on 4. In a full field the cursor stays on place 10, since an eleventh would lie outside.
TEST_F(EditorTest, EditingCases) {
  const struct {
    const char* what;
    std::string defaultText;
    std::vector<Stroke> keys;
    std::string result;
    int cursor;  // in the field, after the last key but Enter
  } cases[] = {
      {"a typed first key replaces the default", "abc", {{'x'}, kEnter}, "x", 2},
      {"End then a letter appends", "abc", {kEnd, {'d'}, kEnter}, "abcd", 5},
      {"Backspace first removes the last letter", "abc", {kBack, kEnter}, "ab", 3},
      {"a first arrow keeps the default", "abc", {kLeft, {'x'}, kEnter}, "abxc", 4},
      {"the tilde is taken, for ~/ in a file name", "abc", {{'~'}, {'/'}, kEnter}, "~/", 3},
      {"a closing brace is taken", "abc", {{'}'}, kEnter}, "}", 2},
      {"DEL and control codes are not taken", "abc", {{127}, {1}, {0x1A}, kEnter}, "abc", 4},
      // é £ ° ü and a no-break blank, as the key decoder gives them from UTF-8
      {"code page 437 letters are taken",
       "abc",
       {{0x82}, {0x9C}, {0xF8}, {0x81}, {0xFF}, kEnter},
       "\x82\x9C\xF8\x81\xFF",
       6},
      {"a refused first key leaves the default to the next", "abc", {{1}, {'x'}, kEnter}, "x", 2},
      {"a refused first scan code too", "abc", {Extended(0x3B), {'x'}, kEnter}, "x", 2},
      {"insert in the middle", "abc", {kHome, kRight, {'x'}, kEnter}, "axbc", 3},
      {"Del removes under the cursor", "abc", {kHome, kDel, kEnter}, "bc", 1},
      {"Del at the end changes nothing", "abc", {kEnd, kDel, kEnter}, "abc", 4},
      {"Backspace at the start changes nothing", "abc", {kHome, kBack, kEnter}, "abc", 1},
      {"Right stops after the last character",
       "abc",
       {kHome, kRight, kRight, kRight, kRight, kRight, {'x'}, kEnter},
       "abcx",
       5},
      {"Right never passes the field",
       "abcdefghij",
       {kHome, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight,
        kRight, kEnter},
       "abcdefghij",
       10},
      {"a full field takes nothing in insert mode",
       "abcdefghij",
       {kHome, {'x'}, kEnter},
       "abcdefghij",
       1},
      {"End on a full field stands on the last character",
       "abcdefghij",
       {kEnd, kEnter},
       "abcdefghij",
       10},
      {"inserting at the last column keeps the cursor there",
       "abcdefghi",
       {kEnd, {'x'}, {'y'}, kEnter},
       "abcdefghix",
       10},
      {"Left stops at the start", "ab", {kHome, kLeft, {'x'}, kEnter}, "xab", 2},
  };
  for (const auto& tc : cases) {
    // The framework runs SetUp once per test, so each case sets the console up again to start with
    // insert mode on.
    SetUp();
    EXPECT_EQ(Edit(tc.defaultText, tc.keys), tc.result) << tc.what;
    EXPECT_EQ(Field(), Padded(tc.result)) << tc.what;
    EXPECT_EQ(CursorInField(), tc.cursor) << tc.what;
    EXPECT_EQ(exitKey, kEnter) << tc.what;
    EXPECT_EQ(backend.Pending(), 0u) << tc.what;
  }
}

// A full field tells the modes apart, as inserting there is refused. After End the cursor is on
// place 10: x replaces j and the cursor stays, then y replaces x, which gives "abcdefghiy".
TEST_F(EditorTest, OverwriteModeReplacesAndStaysOnTheLastColumn) {
  const struct {
    const char* what;
    std::string defaultText;
    std::vector<Stroke> keys;
    std::string result;
    int cursor;
  } cases[] = {
      {"a full field is overwritten",
       "abcdefghij",
       {kIns, kHome, {'x'}, {'y'}, kEnter},
       "xycdefghij",
       3},
      {"the last column is replaced in place",
       "abcdefghij",
       {kIns, kEnd, {'x'}, {'y'}, kEnter},
       "abcdefghiy",
       10},
      {"at the end it appends", "abc", {kIns, kEnd, {'d'}, kEnter}, "abcd", 5},
  };
  for (const auto& tc : cases) {
    SetUp();
    EXPECT_EQ(Edit(tc.defaultText, tc.keys), tc.result) << tc.what;
    EXPECT_EQ(Field(), Padded(tc.result)) << tc.what;
    EXPECT_EQ(CursorInField(), tc.cursor) << tc.what;
    EXPECT_FALSE(c.InsertMode) << tc.what;
  }
}

// The mode lives in the console, so no SetUp may come between these calls. The first Ins switches
// to overwriting, x then replaces a, and the second Ins switches back, so that x goes before a.
TEST_F(EditorTest, OverwriteModeLastsIntoTheNextEdit) {
  EXPECT_EQ(Edit("abc", {kIns, kEnter}), "abc");
  EXPECT_EQ(Edit("abc", {kHome, {'x'}, kEnter}), "xbc");
  EXPECT_EQ(Edit("abc", {kIns, kHome, {'x'}, kEnter}), "xabc");
}

TEST_F(EditorTest, EscBringsTheDefaultBack) {
  EXPECT_EQ(Edit("abc", {kEnd, {'d'}, {'e'}, kEsc}), "abc");
  EXPECT_EQ(exitKey, kEsc);
  EXPECT_EQ(Field(), Padded("abc"));
  EXPECT_EQ(Edit("abc", {{'x'}, kEsc}), "abc");
  EXPECT_EQ(Field(), Padded("abc"));
}

// Up's scan code is the character H, so the editor must tell the two apart by the kind of key, not
// by the code alone.
TEST_F(EditorTest, UpAndDownEndTheEditButACapitalHIsText) {
  EXPECT_EQ(Edit("abc", {kEnd, {'H'}, kUp}), "abcH");
  EXPECT_EQ(exitKey, kUp);
  EXPECT_EQ(Edit("abc", {kDown}), "abc");
  EXPECT_EQ(exitKey, kDown);
}

// A row of 0 or less counts up from the last one, and keeps that place.
TEST_F(EditorTest, AfterAResizeTheFieldStandsAsItWasOnTheUnderlay) {
  c.underlay = [this] {
    WriteAt(c, 1, c.ScreenRows, 0x70, "under");
    c.CurrentAttr = 0x4E;  // the field keeps its own
  };
  c.CurrentAttr = 0x1F;
  Push({kEnd, {'d'}, kLeft});
  // The resize comes in mid-edit, with "abcd" in the field and the cursor on place 4. Both must
  // outlive the redraw for x to give "abcxd" with the cursor on 5.
  backend.PushResize(40);
  Push({{'x'}, kEnter});
  // Row -1 is the row above the last: 24 of 25 at first, 39 of 40 after the resize.
  EXPECT_EQ(EditField(c, kCol, -1, kMaxLen, "abc", exitKey), "abcxd");
  EXPECT_EQ(Text(1, 40, 5), "under");
  EXPECT_EQ(Text(kCol, 39, kMaxLen), Padded("abcxd"));
  EXPECT_EQ(RowAttrs(c, 39).substr(kCol - 1, 5), std::string(5, '\x1F'));
  EXPECT_EQ(CursorInField(), 5);
  EXPECT_EQ(c.cursorRow, 39);
  EXPECT_EQ(c.cursorStart, 6);
}

TEST_F(EditorTest, AfterAResizeAPromptStandsOnTheLastRowAgain) {
  std::string text = "ab";
  backend.PushResize(30);
  Push({kEnter});
  PromptField(c, 1, 0, kMaxLen, "Find: ", text, exitKey);
  EXPECT_EQ(Text(1, 30, 8), "Find: ab");
  EXPECT_TRUE(c.layers.empty()) << "the prompt's scopes are closed";
}

TEST_F(EditorTest, WithoutAnUnderlayTheFieldKeepsItsRow) {
  Push({{'a'}});
  backend.PushResize(30);
  Push({kEnter});
  EXPECT_EQ(Edit("", {}), "a");
  EXPECT_EQ(c.ScreenRows, 30);
  // Taking up a resize blanks the cells, so the text is seen only because the editor draws it
  // again. A positive row counts from the top and stays 5.
  EXPECT_EQ(Field(), Padded("a"));
}

TEST_F(EditorTest, ABreakEndsTheEditAtOnce) {
  Push({{'x'}, {'y'}});
  backend.PushBreak();
  Push({kEnter});
  std::string text = "abc";
  PromptField(c, 1, kRow, kMaxLen, "Find: ", text, exitKey);
  EXPECT_EQ(exitKey, Key::Stop);
  // Unlike Esc, a break keeps what was typed so far. The Enter queued after it stays unread, which
  // is the one event still pending.
  EXPECT_EQ(text, "xy");
  EXPECT_EQ(backend.Pending(), 1u);
}

TEST_F(EditorTest, TheFieldIsWrittenInTheCurrentAttribute) {
  c.CurrentAttr = 0x2E;
  Edit("abc", {kEnter});
  EXPECT_EQ(Field(), Padded("abc"));
  EXPECT_EQ(RowAttrs(c, kRow).substr(kCol - 1, 3), std::string(3, '\x2E'));
}

TEST_F(EditorTest, TheCursorIsAnUnderlineWhileEditing) {
  const struct {
    bool colour;
    Byte start, end;
  } cases[] = {{true, 6, 7}, {false, 12, 13}};
  for (const auto& tc : cases) {
    UseDisplay(25, tc.colour);
    CursorOff(c);
    Edit("", {kEnter});
    EXPECT_EQ(c.cursorStart, tc.start);
    EXPECT_EQ(c.cursorEnd, tc.end);
  }
}

TEST_F(EditorTest, PromptFieldHighlightsTheFieldOnlyWhileEditing) {
  const struct {
    bool colour;
    char field;
  } cases[] = {{true, '\x1F'}, {false, '\x70'}};
  for (const auto& tc : cases) {
    // This replaces the back end and its wait hook, so the hook has to be set after the call.
    UseDisplay(25, tc.colour);
    c.CurrentAttr = 0xC4;  // blinking red on red
    std::string seen;
    backend.onWait = [&] { seen = RowAttrs(c, 25); };
    backend.PushText("xy\r");
    std::string text = "abc";
    PromptField(c, 1, 25, 10, "Find: ", text, exitKey);
    EXPECT_EQ(text, "xy");
    // While editing, the six prompt cells keep the red background of 0xC4 but lose the blink bit
    // and turn white, 0x4F, which makes them readable; the ten field cells have an attribute of
    // their own.
    EXPECT_EQ(seen.substr(0, 16), std::string(6, '\x4F') + std::string(10, tc.field));
    EXPECT_EQ(Text(1, 25, 17), "Find: xy         ");
    EXPECT_EQ(RowAttrs(c, 25).substr(0, 16), std::string(16, '\xC4'));
    EXPECT_EQ(c.CurrentAttr, 0xC4);
  }
}

TEST_F(EditorTest, ConsoleWriteAtOutsideTheWindowWritesAtTheCursor) {
  // The window ends at row 24, so row 25 is a place the cursor cannot go to; the text then lands
  // where the cursor already was, at column 5 of row 3.
  Window(c, 1, 1, 80, 24);
  CursorTo(c, 5, 3);
  ConsoleWriteAt(c, 1, 25, "here");
  EXPECT_EQ(Text(5, 3, 4), "here");
  EXPECT_EQ(RowText(c, 25), std::string(80, ' '));
}

TEST(UpperStringTest, RaisesOnlyTheLettersAToZ) {
  // The signs @ [ ` { stand right beside the letter ranges in ASCII and catch a bound that is off
  // by one; the two high bytes must pass unchanged.
  EXPECT_EQ(UpperString("az AZ 09 @[`{\x84\xE1"), "AZ AZ 09 @[`{\x84\xE1");
  EXPECT_EQ(UpperString(""), "");
}

}  // namespace
}  // namespace tome
