// The main loop: page moves, section keys, the key aliases, the quit
// question and a resize between keys.
#include <gtest/gtest.h>

#include "app/commands.h"
#include "support/start_support.h"
#include "viewer/modal.h"
#include "viewer/moves.h"

namespace tome::test {
namespace {

// Sets the top line directly: nothing is drawn and the marked block is not brought up to date, so
// a test that looks at the screen has to draw or run a key afterwards.
void SetTop(Reader& r, int top) {
  r.view.TopLine = static_cast<Word>(top);
}

// One move called directly, without the key loop; from and to are top lines counted from 1.
struct MoveCase {
  const char* name;
  int from;
  void (*move)(Viewer&);
  int to;
};

class PageMove : public ::testing::TestWithParam<MoveCase> {};

// 100 lines on 25 rows: a page move advances 22 lines.
TEST_P(PageMove, TopLineAfterTheMove) {
  Session s;
  s.doc.AddNumberedLines(100);
  Reader& r = s.Start();
  SetTop(r, GetParam().from);
  GetParam().move(r);
  EXPECT_EQ(r.view.TopLine, GetParam().to);
  EXPECT_EQ(TopOffset(r.view), GetParam().to - 1);
}

INSTANTIATE_TEST_SUITE_P(Moves, PageMove,
                         ::testing::Values(MoveCase{"DownFrom1", 1, PageDown, 23},
                                           MoveCase{"DownFrom23", 23, PageDown, 45},
                                           MoveCase{"DownFrom67", 67, PageDown, 89},
                                           MoveCase{"DownFrom89Stays", 89, PageDown, 89},
                                           MoveCase{"UpFrom89", 89, PageUp, 67},
                                           MoveCase{"UpNearTop", 20, PageUp, 1},
                                           MoveCase{"UpFromTopStays", 1, PageUp, 1},
                                           MoveCase{"Last", 1, LastPage, 78},
                                           MoveCase{"First", 60, FirstPage, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(PageMoveShortDocument, LastPageNeedsALongerDocument) {
  Session s;
  s.doc.AddNumberedLines(23);
  Reader& r = s.Start();
  LastPage(r);
  PageDown(r);
  EXPECT_EQ(r.view.TopLine, 1);
}

TEST(PageMoveDown, NewPageMayEndWithBlankRows) {
  Session s;
  s.doc.AddNumberedLines(100);
  Reader& r = s.Start();
  SetTop(r, 67);
  PageDown(r);
  DrawScreen(r);
  EXPECT_EQ(s.Row(13).substr(0, 8), "Line 100");
  EXPECT_EQ(s.Row(14), std::string(80, ' '));
}

class SectionKeys : public ::testing::TestWithParam<MoveCase> {};

TEST_P(SectionKeys, TopLineAfterTheKey) {
  Session s;
  s.doc.AddNumberedLines(150);
  for (Word start : {5, 40, 90}) s.doc.AddSection(start);
  Reader& r = s.Start();
  SetTop(r, GetParam().from);
  GetParam().move(r);
  EXPECT_EQ(r.view.TopLine, GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(Starts5_40_90, SectionKeys,
                         ::testing::Values(MoveCase{"PrevFrom50", 50, PreviousSection, 40},
                                           MoveCase{"PrevFromStart40", 40, PreviousSection, 5},
                                           MoveCase{"PrevFromFirstStart", 5, PreviousSection, 5},
                                           MoveCase{"PrevInsideFirst", 20, PreviousSection, 5},
                                           MoveCase{"PrevAboveFirst", 3, PreviousSection, 1},
                                           MoveCase{"NextFrom50", 50, NextSection, 90},
                                           MoveCase{"NextFromLast", 90, NextSection, 90},
                                           MoveCase{"NextInsideFirst", 5, NextSection, 40},
                                           MoveCase{"NextAboveFirst", 1, NextSection, 5}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SectionKeysOneSection, MinusGoesToLineOne) {
  Session s;
  s.doc.AddNumberedLines(150);
  s.doc.AddSection(30);
  Reader& r = s.Start();
  SetTop(r, 100);
  PreviousSection(r);
  EXPECT_EQ(r.view.TopLine, 1);
  NextSection(r);
  EXPECT_EQ(r.view.TopLine, 30);
  NextSection(r);
  EXPECT_EQ(r.view.TopLine, 30);
}

TEST(SectionKeysNoSections, PlusDoesNothing) {
  Session s;
  s.doc.AddNumberedLines(150);
  Reader& r = s.Start();
  SetTop(r, 100);
  NextSection(r);
  EXPECT_EQ(r.view.TopLine, 100);
  PreviousSection(r);
  EXPECT_EQ(r.view.TopLine, 1);
}

// Keys through the whole loop, ended by Q.
class Loop : public ::testing::Test {
 protected:
  Reader& Start(int lines = 200) {
    s.doc.AddNumberedLines(lines);
    return s.Start();
  }
  // Q goes in last so that the loop ends once the keys are used up. It does not request an exit,
  // so a test can call Run again and carry on from the state the previous call left.
  void Run(std::initializer_list<Key> keys) {
    for (Key k : keys) s.backend.Push(k);
    s.backend.PushKey('Q');
    CommandLoop(*s.reader);
  }
  Session s;
};

TEST_F(Loop, ExtendedCodesFoldedToTheSameCodeActTheSame) {
  Reader& r = Start();
  Run({Extended(key::kCtrlRight)});  // folds to Shift-F1
  EXPECT_EQ(r.view.HScroll, 8);
  // Two more steps of eight on top of the 8 already there give 24; the three left-hand keys below
  // take the same 24 off again.
  Run({Extended(key::kShiftF1), Plain(key::kTab)});
  EXPECT_EQ(r.view.HScroll, 24);
  Run({Extended(key::kCtrlLeft), Extended(key::kDel), Extended(key::kShiftTab)});
  EXPECT_EQ(r.view.HScroll, 0);
  Run({Extended(key::kCtrlPgDn)});
  EXPECT_EQ(r.view.TopLine, 178);
  Run({Extended(key::kAltF1)});  // folds to Up
  EXPECT_EQ(r.view.TopLine, 177);
  // Ctrl-Home and Ctrl-End do nothing.
  Run({Extended(key::kShiftF3), Extended(key::kCtrlHome), Extended(key::kCtrlEnd)});
  EXPECT_EQ(r.view.TopLine, 178);
  Run({Extended(key::kCtrlPgUp)});
  EXPECT_EQ(r.view.TopLine, 1);
}

TEST_F(Loop, ArrowsAndSpace) {
  Reader& r = Start();
  // Down and Space both move one line, 1 to 3, and Up returns to 2; sideways, two steps right and
  // one left leave a shift of one column.
  Run({Extended(key::kDown), Plain(' '), Extended(key::kUp), Extended(key::kRight),
       Extended(key::kRight), Extended(key::kLeft)});
  EXPECT_EQ(r.view.TopLine, 2);
  EXPECT_EQ(r.view.HScroll, 1);
  Run({Extended(key::kPgDn), Extended(key::kPgUp), Extended(key::kHome), Extended(key::kEnd)});
  EXPECT_EQ(r.view.TopLine, 178);
}

TEST_F(Loop, LettersInEitherCase) {
  Reader& r = Start();
  Run({Plain('b')});
  EXPECT_TRUE(r.view.BlockMarked);
  Run({Plain('B')});
  EXPECT_FALSE(r.view.BlockMarked);
  SetTop(r, 60);
  // The bookmark is set at 60, Home leaves it, and Ctrl-S must come back to it.
  Run({Plain('s'), Extended(key::kHome), Plain(key::kCtrlS)});
  EXPECT_EQ(r.view.TopLine, 60);
}

TEST_F(Loop, UnknownKeysStillUpdateTheIndicator) {
  Reader& r = Start();
  SetTop(r, 60);
  Run({Plain('z'), Extended(key::kF2)});
  EXPECT_EQ(r.view.TopLine, 60);
  EXPECT_EQ(Cols(r.console, 25, 4, 10), "   82  41%");
}

TEST_F(Loop, GuardedCommandsDoNothing) {
  s.doc.header->OutputPermission = 0;
  Reader& r = Start();
  // Taken after start-up, so the comparison covers every cell and also catches a window or message
  // left behind.
  const std::vector<Cell> before = r.console.cells;
  Run({Plain('P'), Plain('T'), Plain('M'), Extended(key::kF10), Plain(key::kEnter),
       Plain(key::kCtrlL)});
  EXPECT_EQ(r.console.cells, before);
  EXPECT_FALSE(ExitRequested(r));
}

TEST_F(Loop, LowerCaseQEndsAtOnceEvenWithAMenu) {
  s.doc.AddNumberedLines(50);
  s.doc.AddTitledSection("One", 1);
  s.doc.AddTitledSection("Two", 20);
  // Two titled sections open the menu during Start, so its Enter has to be queued beforehand.
  s.backend.PushKey(key::kEnter);
  Reader& r = s.Start();
  s.backend.PushKey('q');
  s.backend.PushKey('x');  // never read
  CommandLoop(r);
  EXPECT_EQ(s.backend.Pending(), 1u);
}

TEST_F(Loop, F10AndEscapeOpenTheMenuWhenThereIsOne) {
  s.doc.AddNumberedLines(50);
  s.doc.AddTitledSection("One", 1);
  s.doc.AddTitledSection("Two", 20);
  s.backend.PushKey(key::kEnter);
  Reader& r = s.Start();
  // F10, Down, Enter: section Two. Escape, Up, Enter: section One.
  Run({Extended(key::kF10), Extended(key::kDown), Plain(key::kEnter)});
  EXPECT_EQ(r.view.TopLine, 20);
  Run({Plain(key::kEsc), Extended(key::kUp), Plain(key::kEnter)});
  EXPECT_EQ(r.view.TopLine, 1);
}

TEST_F(Loop, EscapeAsksWithoutAMenu) {
  Reader& r = Start();
  // N only closes the question; the loop goes on and reads the Q that Run added.
  Run({Plain(key::kEsc), Plain('N')});
  EXPECT_FALSE(ExitRequested(r));
  Run({Plain(key::kEsc), Plain('y')});
  EXPECT_TRUE(ExitRequested(r));
  EXPECT_EQ(s.backend.Pending(), 1u);  // the Q after it was never read
}

TEST_F(Loop, AltCOnlyOnAColourDisplay) {
  Reader& r = Start();
  Run({Extended(key::kAltC)});
  EXPECT_EQ(r.settings.SchemeNumber, 1);
}

TEST_F(Loop, ResizeBetweenKeysRedrawsAtTheNewSize) {
  Reader& r = Start();
  SetTop(r, 30);
  s.backend.PushResize(30);
  // No keys but Q, so the resize alone has to bring about the redraw. The top line stays at 30 and
  // the page now ends on 30 + 30 - 3 = 57, shown on row 29 just above the bar.
  Run({});
  EXPECT_EQ(ScreenRows(r), 30);
  EXPECT_EQ(r.view.TopLine, 30);
  EXPECT_EQ(s.Row(30).substr(0, 4), " L: ");
  EXPECT_EQ(Cols(r.console, 30, 4, 5), "   57");
  EXPECT_EQ(s.Row(29).substr(0, 7), "Line 57");
  EXPECT_EQ(s.Row(1).substr(64), " <H>elp, <I>nfo ");
}

class Quit : public ::testing::Test {
 protected:
  void SetUp() override {
    s.doc.AddNumberedLines(50);
    s.Start();
    // Kept as the bar looked before any question, for the tests that check what is covered and
    // what is restored.
    bar = s.Row(25);
  }
  // Gives what the question showed while it waited for the answer.
  std::string Ask(std::initializer_list<Byte> answer) {
    for (Byte key : answer) s.backend.PushKey(key);
    // Emptied so that index 0 below is the first screen shown by this question, not one left from
    // start-up or an earlier call.
    s.backend.shown.clear();
    QuitPrompt(*s.reader);
    DrawScreen(*s.reader);
    return s.backend.ShownRow(0, 25);
  }
  Session s;
  std::string bar;
};

TEST_F(Quit, QuestionWithTheDefaultUnderTheCursor) {
  const std::string shown = Ask({'N'});
  EXPECT_EQ(shown.substr(0, 17), "  Quit? (Y/N) Y  ");
  // The question covers the first 17 columns only; the rest of the bar must show through
  // unchanged.
  EXPECT_EQ(shown.substr(17), bar.substr(17));
  EXPECT_EQ(s.backend.ShownAttrs(0, 25).substr(0, 17), std::string(17, '\x07'));
}

TEST_F(Quit, ExtendedKeysAnswerNothing) {
  // A prompt that compared codes without asking whether the key is extended would take either of
  // these as a yes. The N that follows ends the question.
  s.backend.Push(Extended(0x59));  // Shift-F6: the code of "Y"
  s.backend.Push(Extended(0x0D));  // the code of Enter
  Ask({'N'});
  EXPECT_FALSE(ExitRequested(*s.reader));
}

TEST_F(Quit, NoAndEscapeRestoreTheBar) {
  // The answers share one session, so each round also shows that the one before left the bar fit
  // for the next question.
  for (Byte answer : {Byte{'N'}, Byte{'n'}, key::kEsc}) {
    Ask({answer});
    EXPECT_FALSE(ExitRequested(*s.reader));
    EXPECT_EQ(s.Row(25), bar);
    EXPECT_EQ(s.reader->console.cursorStart, 0);  // hidden again
  }
}

TEST_F(Quit, EnterAndYesQuitOtherKeysAreIgnored) {
  // The first two keys are passed over, and Enter then accepts the default Y.
  Ask({'x', 'H', key::kEnter});
  EXPECT_TRUE(ExitRequested(*s.reader));
  EXPECT_EQ(s.reader->exitCode, 0);
  // Cleared so that the second check depends on the y alone and not on the exit Enter requested.
  s.reader->console.stop = StopRequest::None;
  Ask({'y'});
  EXPECT_TRUE(ExitRequested(*s.reader));
}

TEST_F(Quit, CursorWaitsOnTheDefault) {
  s.backend.PushKey('N');
  QuitPrompt(*s.reader);
  // The cursor was shown at column 15 while waiting; afterwards hidden.
  EXPECT_EQ(s.reader->console.cursorCol, 15);
  EXPECT_EQ(s.reader->console.cursorRow, 25);
}

}  // namespace
}  // namespace tome::test
