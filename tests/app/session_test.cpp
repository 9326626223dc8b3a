// Whole sessions: start-up, a scripted run of keys, the way out, and the
// screen given back.
#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/startup.h"
#include "support/fs_support.h"
#include "support/start_support.h"
#include "viewer/bars.h"

namespace tome::test {
namespace {

// Runs the whole reader on the keys, with no help file to be found.
void RunSession(Session& s, std::initializer_list<Key> keys) {
  for (Key k : keys) s.backend.Push(k);
  Reader& r = s.Open();
  TempDir empty;
  ScopedCwd cwd(empty.path());
  ScopedEnv path("PATH", "");
  RunViewer(r);
}

void ExpectScreenGivenBack(const Session& s) {
  const Reader& r = *s.reader;
  for (int row = 1; row <= ScreenRows(r); ++row) {
    ASSERT_EQ(s.Row(row), std::string(80, ' '));
    ASSERT_EQ(s.Attrs(row), std::string(80, static_cast<char>(r.start.SavedAttr)));
  }
  EXPECT_EQ(r.console.cursorCol, 1);
  EXPECT_EQ(r.console.cursorRow, 1);
  EXPECT_EQ(r.console.cursorStart, CursorStartLine(r.console));
  EXPECT_FALSE(r.console.blinkOff);
  EXPECT_EQ(s.backend.shutdowns, 1);
}

struct ManualSession : Session {
  ManualSession() {
    doc.SetTitle("Test manual");
    doc.AddInfoLine("About this manual");
    doc.AddNumberedLines(300);
    doc.AddTitledSection("Beginning", 1);
    doc.AddTitledSection("Middle", 100);
    doc.AddTitledSection("End", 200);
  }
};

TEST(Session, FromStartUpToQ) {
  ManualSession s;
  RunSession(s, {Extended(key::kDown),
                 Plain(key::kEnter),  // the menu: section Middle
                 Extended(key::kPgDn),
                 Extended(key::kDown),  // page down, one line down
                 Plain('i'),
                 Plain('x'),  // the information window and its key
                 Plain('s'), Extended(key::kEnd),
                 Plain(key::kCtrlS),  // bookmark, last page, back
                 Plain('b'),
                 Plain('+'),  // mark, next section
                 Plain('h'),
                 Plain('x'),  // no help file: the message and its key
                 Extended(key::kAltC), Plain('m'),
                 Plain('c'),  // the menu, cancelled
                 Plain('Q'), Plain('x')});
  const Reader& r = *s.reader;
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(s.backend.Pending(), 1u);  // nothing read after Q
  EXPECT_EQ(r.view.TopLine, 200);
  EXPECT_EQ(r.view.BookmarkTopLine, 123);
  EXPECT_TRUE(r.view.BlockMarked);
  EXPECT_EQ(r.view.BlockStart, 145);
  EXPECT_EQ(r.view.BlockEnd, 222);
  EXPECT_EQ(r.settings.SchemeNumber, 1);
  ExpectScreenGivenBack(s);
}

TEST(Session, WhatTheUserSawAlongTheWay) {
  ManualSession s;
  RunSession(s, {Extended(key::kDown), Plain(key::kEnter), Plain('Q')});
  // The first page of section Middle with both bars.
  const std::string top = s.backend.ShownRow(-1, 1);
  EXPECT_EQ(top.substr(0, 11), "Test manual");
  EXPECT_NE(top.find("\x15-Middle"), std::string::npos);
  EXPECT_EQ(top.substr(65), "<M>enu, <I>nfo ");
  EXPECT_EQ(s.backend.ShownRow(-1, 2).substr(0, 8), "Line 100");
  EXPECT_EQ(s.backend.ShownRow(-1, 25).substr(0, 14), " L:  122  41% ");
}

TEST(Session, QuitFromTheMenuAtStartUp) {
  ManualSession s;
  RunSession(s, {Plain(key::kEsc), Plain('n'), Plain(key::kEsc), Plain('Y')});
  EXPECT_TRUE(ExitRequested(*s.reader));
  EXPECT_EQ(s.reader->exitCode, 0);
  ExpectScreenGivenBack(s);
}

TEST(Session, QuitFromTheMenuLaterOn) {
  ManualSession s;
  RunSession(s,
             {Plain(key::kEnter), Extended(key::kPgDn), Plain(key::kEsc), Plain('q'), Plain('Q')});
  EXPECT_EQ(s.reader->exitCode, 0);
  EXPECT_EQ(s.backend.Pending(), 1u);
  ExpectScreenGivenBack(s);
}

TEST(Session, QuitQuestionWithoutAMenu) {
  Session s;
  s.doc.AddNumberedLines(40);
  RunSession(s, {Plain(key::kEsc), Plain('n'), Extended(key::kDown), Plain(key::kEsc),
                 Plain(key::kEnter), Plain('Q')});
  EXPECT_EQ(s.reader->exitCode, 0);
  EXPECT_EQ(s.reader->view.TopLine, 2);
  EXPECT_EQ(s.backend.Pending(), 1u);
  ExpectScreenGivenBack(s);
}

TEST(Session, StartUpAttributeComesBack) {
  Session s;
  s.doc.AddNumberedLines(40);
  s.backend.PushKey('Q');
  Reader& r = s.Open();
  WriteAt(r.console, 1, 1, 0x1E, "x");  // what the console found under the cursor
  r.console.CurrentAttr = 0x1E;
  StartWithoutHelp(r);
  CommandLoop(r);
  Shutdown(r);
  EXPECT_EQ(r.start.SavedAttr, 0x1E);
  EXPECT_EQ(s.Attrs(12), std::string(80, '\x1E'));
}

// The title bar follows the page once the start-up menu has taken an entry.
TEST(TitleBar, CurrentSectionFollowsTopLine) {
  Session s;
  s.doc.AddNumberedLines(100);
  s.doc.AddTitledSection("First", 1);
  s.doc.AddTitledSection("Second", 40);
  s.backend.PushKey(key::kEnter);  // the menu at start-up takes entry 1
  Reader& r = s.Start();
  EXPECT_NE(s.Row(1).find("\x15-First"), std::string::npos);
  r.view.TopLine = 40;
  ShowCurrentSection(r);
  EXPECT_NE(s.Row(1).find("\x15-Second"), std::string::npos);
}

}  // namespace
}  // namespace tome::test
