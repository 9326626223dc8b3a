// A manual of the large form, 99 999 lines with sections past line 65 535,
// through the keys of the main loop: End, a far search, the section keys
// and the menu, the marked block, the output ranges, the bookmark and the
// text sent to a file.
#include <gtest/gtest.h>

#include "app/commands.h"
#include "output/output.h"
#include "output/range.h"
#include "support/fs_support.h"
#include "support/start_support.h"
#include "viewer/modal.h"
#include "viewer/view.h"

namespace tome::test {
namespace {

constexpr LineNo kLast = kMaxLargeLines;
constexpr LineNo kPart = 2000;  // lines per section

struct Large : Session {
  // Section k (1..50) starts at line (k - 1) * kPart + 1, titled "Part k".
  Large() {
    doc.SetTitle("Large");
    doc.AddNumberedLines(kLast);
    for (LineNo k = 1; k <= 50; ++k)
      doc.AddTitledSection("Part " + std::to_string(k), (k - 1) * kPart + 1);
  }
  // Started past the section menu, which a manual of titled sections opens.
  Reader& Begin() {
    backend.PushKey('C');
    Reader& r = Start();
    EXPECT_TRUE(IsLarge(r.doc));
    return r;
  }
  void Keys(std::initializer_list<Key> keys) {
    for (Key k : keys) RunCommandKey(*reader, k);
    DrawScreen(*reader);
  }
  std::string Bar() const { return Row(25); }
};

TEST(LargeManual, EndShowsTheLastLineAndTheIndicatorItsNumber) {
  Large s;
  Reader& r = s.Begin();
  s.Keys({Extended(key::kEnd)});
  EXPECT_EQ(r.view.TopLine, kLast - 22);
  EXPECT_EQ(s.Row(24).substr(0, 10), "Line 99999");
  EXPECT_NE(s.Bar().find("99999 100%"), std::string::npos) << s.Bar();
  s.Keys({Extended(key::kPgUp), Extended(key::kUp)});
  EXPECT_EQ(r.view.TopLine, kLast - 22 - 22 - 1);
  EXPECT_NE(s.Bar().find("99976 100%"), std::string::npos) << s.Bar();
  s.Keys({Extended(key::kHome)});
  EXPECT_NE(s.Bar().find("   23   0%"), std::string::npos) << s.Bar();
}

TEST(LargeManual, AFarSearchFindsTheLineAndShowsItOnRow12) {
  Large s;
  Reader& r = s.Begin();
  s.backend.PushText("line 99990");
  s.backend.PushKey(key::kEnter);
  s.backend.PushKey('G');
  s.Keys({Plain('F')});
  EXPECT_EQ(r.view.TopLine, 99980u);
  EXPECT_EQ(s.Row(12).substr(0, 10), "Line 99990");
  s.Keys({Plain('R')});  // the next match: none past it
  EXPECT_EQ(r.view.TopLine, 99980u);
}

TEST(LargeManual, SectionKeysAndTheMenuReachSectionsPastLine65535) {
  Large s;
  Reader& r = s.Begin();
  s.Keys({Extended(key::kEnd), Plain('-')});
  EXPECT_EQ(r.view.TopLine, 49 * kPart + 1);
  EXPECT_EQ(CurrentSectionFirst(r), 49 * kPart + 1);
  EXPECT_EQ(r.view.SectionIndex, 50);
  EXPECT_EQ(CurrentSectionLast(r), kLast);
  s.Keys({Plain('-'), Plain('-')});
  EXPECT_EQ(r.view.TopLine, 47 * kPart + 1);
  s.Keys({Plain('+')});
  EXPECT_EQ(r.view.TopLine, 48 * kPart + 1);
  EXPECT_NE(s.Row(1).find("Part 49"), std::string::npos) << s.Row(1);
  // End in the menu selects the last section.
  s.backend.Push(Extended(key::kEnd));
  s.backend.PushKey(key::kEnter);
  s.Keys({Plain('M')});
  EXPECT_EQ(r.view.TopLine, 49 * kPart + 1);
}

TEST(LargeManual, TheBlockTheRangesAndTheBookmarkHoldLinesPast65535) {
  Large s;
  Reader& r = s.Begin();
  r.view.TopLine = 70000;
  s.Keys({Plain('B'), Extended(key::kPgDn), Plain('S')});
  EXPECT_EQ(r.view.BlockStart, 70022u);
  EXPECT_EQ(r.view.BlockEnd, 70044u);
  OutputRange o;
  const struct {
    Byte letter;
    LineNo first, last;
  } ranges[] = {{'W', 1, kLast}, {'S', 70001, 72000}, {'C', 70022, 70044}, {'M', 70022, 70044}};
  for (const auto& c : ranges) {
    s.backend.PushKey(c.letter);
    ASSERT_TRUE(ChooseOutputRange(r, o)) << c.letter;
    EXPECT_EQ(o.OutFirst, c.first) << c.letter;
    EXPECT_EQ(o.OutLast, c.last) << c.letter;
  }
  s.Keys({Extended(key::kHome), Plain(key::kCtrlS)});
  EXPECT_EQ(r.view.TopLine, 70022u);
}

TEST(LargeManual, TheWholeManuscriptGoesToAFile) {
  Large s;
  TempDir dir;
  ScopedCwd cwd(dir.path());
  Reader& r = s.Begin();
  s.backend.PushKey('W');
  s.backend.PushText("out.txt");
  s.backend.PushKey(key::kEnter);
  SendToFile(r, r.output);
  const std::string text = ReadWhole((dir.path() / "out.txt").string());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kLast + 2);
  EXPECT_TRUE(text.ends_with("Line 99998\r\nLine 99999\r\n")) << text.substr(text.size() - 40);
}

}  // namespace
}  // namespace tome::test
