// The help window and the search for HELP.DOC along PATH.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "menus/help.h"
#include "support/fs_support.h"
#include "support/start_support.h"
#include "viewer/modal.h"

namespace tome::test {
namespace {

namespace fs = std::filesystem;

// A reader whose help file holds the given text.
struct HelpSession : Session {
  // The width must be set before Start draws, and the help path after it, so that the path
  // replaces whatever start-up put there. The file lives in dir, which lasts as long as the
  // session.
  explicit HelpSession(std::string_view contents, int rows = 25, int cols = kScreenCols)
      : Session(rows) {
    backend.cols = cols;
    doc.AddNumberedLines(60);
    Start();
    reader->help.HelpFilePath = dir.Write("HELP.DOC", contents).string();
  }
  // Opens the window; gives the screen frame shown while it waited.
  int Open() {
    // ShowHelp waits for a key before it returns, so the key has to be queued first.
    backend.PushKey('x');
    closedBy = ShowHelp(*reader, reader->help);
    if (!Stopping(*reader)) DrawScreen(*reader);  // as the command loop does
    return static_cast<int>(backend.shown.size()) - 1;
  }
  Key closedBy;
  TempDir dir;
};

TEST(HelpWindow, KeyNamesUpToTheFirstColonAreYellow) {
  HelpSession s("F1: Help\nPlain line\nA:b:c\n");
  const int f = s.Open();
  // The window's first text row is 3, below the frame and a blank row. The literal is split
  // because the F would otherwise be read as part of the hex escape.
  EXPECT_EQ(s.backend.ShownRow(f, 3).substr(0, 10),
            "\xB3"
            "F1: Help ");
  // Substr skips the frame's column: F, 1 and the colon itself are 0x1E, and from the space on the
  // text is 0x1F.
  EXPECT_EQ(s.backend.ShownAttrs(f, 3).substr(1, 8), "\x1E\x1E\x1E\x1F\x1F\x1F\x1F\x1F");
  EXPECT_EQ(s.backend.ShownRow(f, 4).substr(1, 10), "Plain line");
  EXPECT_EQ(s.backend.ShownAttrs(f, 4).substr(1, 10), std::string(10, '\x1F'));
  // In A:b:c the second colon changes nothing: two cells are yellow and the rest are white.
  EXPECT_EQ(s.backend.ShownAttrs(f, 5).substr(1, 5), "\x1E\x1E\x1F\x1F\x1F");
  EXPECT_EQ(s.backend.ShownRow(f, 2), "\xB3" + std::string(78, ' ') + "\xB3");
}

TEST(HelpWindow, EmptyFileShowsTheFrameAndTheTitles) {
  HelpSession s("");
  const int f = s.Open();
  // The title's six characters leave 72 of the 78 columns between the corners, 36 on each side;
  // index 37 is thus the blank before the H.
  EXPECT_EQ(s.backend.ShownRow(f, 1),
            "\xDA" + std::string(36, '\xC4') + " Help " + std::string(36, '\xC4') + "\xBF");
  EXPECT_EQ(s.backend.ShownAttrs(f, 1)[37], '\x1E');
  EXPECT_EQ(s.backend.ShownRow(f, 25).substr(32, 15), " Press any key ");
  EXPECT_EQ(s.backend.ShownRow(f, 3), "\xB3" + std::string(78, ' ') + "\xB3");
}

TEST(HelpWindow, ShowsAsManyLinesAsTheScreenAllows) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\r\n";
  for (int rows : {25, 50}) {
    HelpSession s(text, rows);
    const int f = s.Open();
    // The frame and a blank row at top and bottom take four rows, so 25 rows show 21 lines, the
    // last on row 23, and 50 rows show 46.
    const std::string last = "line " + std::to_string(rows - 4);
    EXPECT_EQ(s.backend.ShownRow(f, rows - 2).substr(1, last.size()), last);
    EXPECT_EQ(s.backend.ShownRow(f, rows - 1), "\xB3" + std::string(78, ' ') + "\xB3");
  }
}

TEST(HelpWindow, LineEndsAndTheEndOfFileByte) {
  // A lone CR, a CR LF pair and a lone LF each end one line, and the 0x1A byte ends the text, so
  // what follows it never reaches row 8.
  HelpSession s(
      "cr\rcrlf\r\nlf\n\nafter empty\x1A"
      "hidden\n");
  const int f = s.Open();
  EXPECT_EQ(s.backend.ShownRow(f, 3).substr(1, 3), "cr ");
  EXPECT_EQ(s.backend.ShownRow(f, 4).substr(1, 5), "crlf ");
  EXPECT_EQ(s.backend.ShownRow(f, 5).substr(1, 3), "lf ");
  EXPECT_EQ(s.backend.ShownRow(f, 6).substr(1, 3), "   ");
  EXPECT_EQ(s.backend.ShownRow(f, 7).substr(1, 12), "after empty ");
  EXPECT_EQ(s.backend.ShownRow(f, 8).substr(1, 6), "      ");
}

TEST(HelpWindow, LongLinesStopAtTheFrame) {
  HelpSession s(std::string(300, 'w') + "\nnext\n");
  const int f = s.Open();
  EXPECT_EQ(s.backend.ShownRow(f, 3), "\xB3" + std::string(78, 'w') + "\xB3");
  // The 300 characters are cut at 78, not wrapped: the file's second line is on the very next row.
  EXPECT_EQ(s.backend.ShownRow(f, 4).substr(0, 6), "\xB3next ");
}

// A wider terminal: the frame spans it, the titles centred on it.
TEST(HelpWindow, OnAWideScreenTheFrameIsInTheLastColumn) {
  for (int w : {81, 120, 160}) {
    HelpSession s(std::string(300, 'w') + "\nnext\n", 25, w);
    const int f = s.Open();
    const auto inside = static_cast<std::size_t>(w - 2);
    // An odd remainder goes to the right: at 81 columns 79 are inside, 73 are left beside the
    // title, and they split into 36 and 37.
    const std::size_t left = (inside - 6) / 2;
    EXPECT_EQ(s.backend.ShownRow(f, 1), "\xDA" + std::string(left, '\xC4') + " Help " +
                                            std::string(inside - 6 - left, '\xC4') + "\xBF")
        << w;
    EXPECT_EQ(s.backend.ShownRow(f, 3), "\xB3" + std::string(inside, 'w') + "\xB3") << w;
    EXPECT_EQ(s.backend.ShownRow(f, 4), "\xB3next" + std::string(inside - 4, ' ') + "\xB3") << w;
  }
}

// What each file shows on the window's first text row, from column 2.
TEST(HelpWindow, Utf8WhenTheWholeFileIsAndTabsToTheNextStop) {
  // One bad byte decides for the whole file: the lone 0x82 makes the fourth case code page 437, so
  // its C3 A9 stays two characters. Tab stops count from the first text column: after a the next
  // is 8, and a tab already at 8 goes on to 16.
  const struct {
    const char* name;
    std::string file;
    std::string shown;  // code page 437
  } cases[] = {
      {"Utf8", "caf\xC3\xA9 \xE2\x94\x80\n", "caf\x82 \xC4"},
      {"Utf8WithoutAGlyph",
       "\xE2\x82\xAC"
       "5\n",
       "?5"},
      {"NotUtf8IsCodePage437", "caf\x82 \xC3\xA9\n", "caf\x82 \xC3\xA9"},
      {"TabsToTheNextMultipleOf8", "a\tb\tend\n", "a       b       end"},
      {"TabAtAStop", "12345678\tx\n", "12345678        x"},
  };
  for (const auto& c : cases) {
    HelpSession s(c.file);
    const int f = s.Open();
    // The extra blank at the end of the comparison shows that nothing more was drawn after the
    // expected text.
    EXPECT_EQ(s.backend.ShownRow(f, 3).substr(1, c.shown.size() + 1), c.shown + " ") << c.name;
  }
}

TEST(HelpWindow, KeyRedrawsBarsAndPage) {
  HelpSession s("F1: Help\n");
  // Copied, not referenced, since the window draws into the same cells; Open redraws the page
  // before the comparison.
  const std::vector<Cell> before = s.reader->console.cells;
  s.Open();
  EXPECT_EQ(s.reader->console.cells, before);
  EXPECT_EQ(s.closedBy, Plain('x'));
}

// Takes the help file away once the window waits for its key.
struct RemovingBackend : RecordingBackend {
  // The file to remove; empty means there is nothing to do.
  fs::path file;
  Key WaitInput() override {
    // The exchange empties the member as it hands over the path, so only the first wait removes
    // the file.
    if (!file.empty()) fs::remove(std::exchange(file, {}));
    return RecordingBackend::WaitInput();
  }
};

TEST(HelpWindow, AResizeShowsTheTextReadWhenItOpened) {
  TestDocument doc;
  doc.AddNumberedLines(60);
  RemovingBackend backend;
  auto r = MakeReader(doc, backend);
  StartWithoutHelp(*r);
  TempDir dir;
  r->help.HelpFilePath = dir.Write("HELP.DOC", "F1: Help\n").string();
  // Set last, so that no wait during start-up can take the file away before ShowHelp has read it.
  backend.file = r->help.HelpFilePath;
  // The resize ends the first wait, after the file has been removed; the window is then drawn anew
  // at 30 rows and waits for x. Frame -1 is that second drawing, which could not show the text if
  // it read the file again.
  backend.PushResize(30);
  backend.PushKey('x');
  ShowHelp(*r, r->help);
  EXPECT_EQ(backend.ShownRow(-1, 3).substr(1, 9), "F1: Help ") << "though the file is gone";
  EXPECT_NE(backend.ShownRow(-1, 30).find(" Press any key "), std::string::npos);
}

TEST(HelpWindow, NotFoundIsAMessage) {
  HelpSession s("");
  // Clears the built-in text along with the path, so there is nothing left to show.
  s.reader->help = {};
  const int f = s.Open();
  EXPECT_EQ(s.backend.ShownRow(f, 25).substr(0, 41), "  Cannot find HELP.DOC.  Press any key.  ");
  EXPECT_EQ(s.backend.ShownRow(f, 3).substr(0, 6), "Line 2");
}

// The text built into the reader stands in only for a file never found.
TEST(HelpWindow, TheBuiltInTextWhenNoFileWasFound) {
  const struct {
    bool file;
    std::string row3;
  } cases[] = {{false, "Built: in"}, {true, "File: one"}};
  for (const auto& c : cases) {
    HelpSession s("File: one\n");
    // Both cases have built-in text; only the path differs, so a found file must take precedence.
    if (!c.file) s.reader->help.HelpFilePath.clear();
    s.reader->help.BuiltIn = "Built: in\n";
    const int f = s.Open();
    EXPECT_EQ(s.backend.ShownRow(f, 3).substr(1, 9), c.row3) << "file " << c.file;
  }
}

TEST(HelpWindow, RemovedSinceStartUpIsAMessage) {
  HelpSession s("text\n");
  // The path stays set although its file is gone, so the failure comes when the window opens, not
  // in the search.
  fs::remove(s.reader->help.HelpFilePath);
  const int f = s.Open();
  EXPECT_EQ(s.backend.ShownRow(f, 25).substr(2, 20), "Cannot find HELP.DOC");
}

// Folders a, b and c; the test puts HELP.DOC where it needs it.
class HelpSearch : public ::testing::Test {
 protected:
  std::string Dir(const char* name) {
    fs::create_directories(root.path() / name);
    return (root.path() / name).string();
  }
  // Tests call this before Dir for the same folder, so Write has to create the folder too.
  std::string Place(const char* name) {
    return root.Write(std::string(name) + "/HELP.DOC", "x").string();
  }
  // Runs the search from the cwd folder under root, so that a HELP.DOC where the tests happen to
  // be started can't be found by accident.
  std::string Found(const std::string& path) {
    ScopedCwd here(Dir("cwd"));
    return FindHelpFile(path);
  }
  TempDir root;
};

TEST_F(HelpSearch, CurrentDirectoryComesFirst) {
  Place("a");
  const std::string here = Place("cwd");
  // Compared in canonical form, since the temporary folder may itself be reached through a link.
  EXPECT_EQ(Found(Dir("a")), fs::canonical(here).string());
}

TEST_F(HelpSearch, ThenThePathInOrder) {
  const std::string b = Place("b");
  Place("c");
  // Folder a holds no file and is skipped; b comes before c and wins, and the slash after its name
  // does no harm.
  EXPECT_EQ(Found(Dir("a") + ":" + Dir("b") + "/:" + Dir("c")), fs::canonical(b).string());
}

TEST_F(HelpSearch, NothingFound) {
  EXPECT_EQ(Found(Dir("a") + ":" + Dir("b")), "");
  EXPECT_EQ(Found(""), "");
}

TEST_F(HelpSearch, ADirectoryNamedLikeTheFileIsPassedOver) {
  fs::create_directories(root.path() / "a" / "HELP.DOC");
  const std::string b = Place("b");
  EXPECT_EQ(Found(Dir("a") + ":" + Dir("b")), fs::canonical(b).string());
}

TEST_F(HelpSearch, TheCaseOfTheNameIsKept) {
  // This needs a file system that tells upper from lower case; elsewhere the two names would be
  // one file.
  root.Write("a/help.doc", "x");
  EXPECT_EQ(Found(Dir("a")), "");
}

TEST_F(HelpSearch, LinksAndRelativeEntriesBecomeAbsolutePaths) {
  const std::string target = Place("b");
  Dir("a");
  fs::create_symlink(target, root.path() / "a" / "HELP.DOC");
  // The entry is taken from the cwd folder, so ../a is its neighbour; the result is the link's
  // target, not the link.
  EXPECT_EQ(Found("../a"), fs::canonical(target).string());
  Dir("c");
  // A link to nothing counts as no file, and the search gives an empty path.
  fs::create_symlink(root.path() / "missing", root.path() / "c" / "HELP.DOC");
  EXPECT_EQ(Found("../c"), "");
}

TEST_F(HelpSearch, LocateSetsTheFlag) {
  Session s;
  s.doc.AddNumberedLines(3);
  Reader& r = s.Open();
  const std::string b = Place("b");
  {
    // LocateHelpFile is given no search path, so PATH itself has to hold the folders during the
    // call. Only b has the file.
    ScopedEnv path("PATH", Dir("a") + ":" + Dir("b"));
    ScopedCwd here(Dir("cwd"));
    LocateHelpFile(r, r.help);
  }
  EXPECT_TRUE(r.start.HelpFileFound);
  EXPECT_EQ(r.help.HelpFilePath, fs::canonical(b).string());
}

}  // namespace
}  // namespace tome::test
