// The swap file's name: the stale test on the file's date, and the digit
// that goes on past names in use and is never set back.
#include "programs/swap_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "support/fs_support.h"

namespace tome::test {
namespace {

namespace fs = std::filesystem;

TEST(IsStaleSwapFile, ByMonthAndDayAlone) {
  const struct {
    CalendarDay file, today;
    bool stale;
  } cases[] = {
      {{5, 13}, {5, 15}, true},   // two days earlier
      {{5, 14}, {5, 15}, false},  // yesterday
      {{5, 15}, {5, 15}, false},  // today
      {{4, 30}, {5, 1}, false},   // the first of a month: the day never tells
      {{4, 20}, {5, 10}, false},  // last month, a later day
      {{3, 20}, {5, 10}, true},   // before last month
      {{3, 20}, {5, 25}, true},  {{12, 30}, {1, 5}, false},  // January: the month never tells
      {{12, 1}, {1, 5}, true},                               // but the day does
      {{5, 20}, {5, 10}, false},                             // a later day, whatever the year
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsStaleSwapFile(c.file, c.today), c.stale)
        << c.file.month << "/" << c.file.day << " on " << c.today.month << "/" << c.today.day;
  }
}

struct SwapNames : testing::Test {
  // A file of that name written at noon on the given day of 2024.
  void File(int digit, CalendarDay day) {
    const std::string path = Path(digit);
    dir.Write(Name(digit), "left by an earlier run");
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = day.month - 1;
    local.tm_mday = day.day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const timespec times[2] = {{when, 0}, {when, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
  }
  static std::string Name(int digit) { return "btswap" + std::to_string(digit) + ".$$$"; }
  std::string Path(int digit) const { return (dir.path() / Name(digit)).string(); }
  bool Choose(std::string& name) { return ChooseSwapFileName(dir.path().string(), name, today); }

  TempDir dir;
  CalendarDay today{5, 15};
};

TEST_F(SwapNames, AFreeNameIsTaken) {
  std::string name = Name(1);
  EXPECT_TRUE(Choose(name));
  EXPECT_EQ(name, Name(1));
}

TEST_F(SwapNames, AStaleFileIsRemovedAndItsNameTaken) {
  File(1, {5, 13});
  std::string name = Name(1);
  EXPECT_TRUE(Choose(name));
  EXPECT_EQ(name, Name(1));
  EXPECT_FALSE(fs::exists(Path(1)));
}

TEST_F(SwapNames, AFreshFileMovesTheDigitOnForLaterRunsToo) {
  File(1, {5, 14});
  std::string name = Name(1);
  EXPECT_TRUE(Choose(name));
  EXPECT_EQ(name, Name(2));
  EXPECT_TRUE(fs::exists(Path(1)));
  fs::remove(Path(1));
  EXPECT_TRUE(Choose(name));
  EXPECT_EQ(name, Name(2)) << "the digit is never set back";
}

TEST_F(SwapNames, AStaleFileThatStaysCountsAsInUse) {
  fs::create_directories(dir.path() / Name(1) / "inside");  // unlink refuses a folder
  std::string name = Name(1);
  EXPECT_TRUE(Choose(name));
  EXPECT_EQ(name, Name(2));
}

TEST_F(SwapNames, TheNineIsTheLast) {
  for (int digit = 1; digit <= 9; ++digit) File(digit, {5, 15});
  std::string name = Name(1);
  EXPECT_FALSE(Choose(name)) << "a fresh file is never overwritten";
  EXPECT_EQ(name, Name(9));
  File(9, {5, 1});
  EXPECT_TRUE(Choose(name)) << "a stale one of the last name is replaced";
  EXPECT_EQ(name, Name(9));
}

TEST_F(SwapNames, ThePathIsInThePrivateFolder) {
  fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::replace);
  ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path().string());
  RunState run;
  EXPECT_EQ(ChooseSwapPath(run), Path(1));
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec,
                  fs::perm_options::replace);
  const fs::path tmp = dir.path() / "tmp";
  fs::create_directory(tmp);
  ScopedEnv tmpdir("TMPDIR", tmp.string());
  const std::string fallback = (tmp / ("tome-" + std::to_string(geteuid())) / Name(1)).string();
  EXPECT_EQ(ChooseSwapPath(run), fallback) << "a folder others may enter is passed over";
}

}  // namespace
}  // namespace tome::test
