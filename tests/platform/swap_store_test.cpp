// What the swap module stands on: pages given back and taken again, the
// expanded memory of our own, the private folder and its files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/ems.h"
#include "platform/pages.h"
#include "platform/swap_files.h"
#include "support/fs_support.h"

namespace tome {
namespace {

// An environment variable set, or unset, for the object's life.
class Env {
 public:
  // The old value is copied, as setenv may make the pointer from getenv invalid. An empty string
  // is set as a value, which differs from nullopt, which unsets the variable.
  Env(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  // Objects for the same variable must end in the reverse order of their making, as block scope
  // ensures, or an older value would win.
  ~Env() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive the object.
  const char* name_;
  std::optional<std::string> old_;
};

// The base must lie on a page boundary, or mincore fails. It fills one byte for each page, of
// which only the lowest bit has a meaning: the page is in memory.
std::vector<bool> Resident(std::uint8_t* base, std::size_t pages) {
  std::vector<unsigned char> in(pages);
  EXPECT_EQ(mincore(base, pages * PageSize(), in.data()), 0);
  std::vector<bool> resident;
  for (unsigned char v : in) resident.push_back(v & 1);
  return resident;
}

// Four pages of a known pattern; the span given runs from inside the
// first to inside the last, so only the two between are whole.
TEST(Pages, OnlyWholePagesAreReleasedAndTheyComeBack) {
  const std::size_t page = PageSize();
  auto* base = static_cast<std::uint8_t*>(
      mmap(nullptr, 4 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(base, MAP_FAILED);
  // Values run from 1 to 251 and never 0, so a page that comes back zeroed cannot be taken for one
  // that was kept.
  for (std::size_t i = 0; i < 4 * page; ++i) base[i] = static_cast<std::uint8_t>(i % 251 + 1);
  // With pages of 4096 bytes the span is 2048 to 14335: half of the first page, the two middle
  // ones, half of the last.
  const std::span<std::uint8_t> span(base + page / 2, 3 * page);
  ASSERT_TRUE(ReleasePages(span).ok());
  EXPECT_EQ(Resident(base, 4), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(base[page / 2], page / 2 % 251 + 1) << "the part of a page at an end is kept";
  EXPECT_EQ(base[4 * page - page / 2 - 1], (4 * page - page / 2 - 1) % 251 + 1);
  ASSERT_TRUE(PopulatePages(span).ok());
  // Asked before any byte of the middle pages is read, since the read itself would bring a page in
  // and hide a PopulatePages that did nothing.
  EXPECT_EQ(Resident(base, 4), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(base[page], 0) << "taken again, not what they held";
  // From byte 1 up to and including the first byte of the second page: a page's length, yet
  // neither page is whole.
  EXPECT_TRUE(ReleasePages({base + 1, page}).ok()) << "no whole page: nothing to do";
  munmap(base, 4 * page);
}

// A page is 16 KB and a part of one is dropped: "65" gives 4 pages, "15" none, which counts as no
// driver. Text that is no number gives the default. The value changes between cases in one
// process, so it must be read at each call and not remembered.
TEST(Ems, TheDriversSizeComesFromTheEnvironment) {
  const struct {
    std::optional<std::string> value;
    std::size_t pages;
  } cases[] = {
      {std::nullopt, kEmsDefaultKb / 16},
      {"0", 0},
      {"15", 0},
      {"64", 4},
      {"65", 4},
      {"many", kEmsDefaultKb / 16},
      {"", kEmsDefaultKb / 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.value_or("unset"));
    Env size(kEmsSizeVariable, c.value);
    EXPECT_EQ(EmsTotalPages(), c.pages);
    EXPECT_EQ(EmsPresent(), c.pages > 0);
  }
}

TEST(Ems, PagesRoundTripThroughTheFrame) {
  Env size(kEmsSizeVariable, "64");
  EmsPages pages;
  // 64 KB make 4 pages, so 5 are refused, and the same object can then take 3.
  EXPECT_EQ(EmsAllocate(5, pages), Status{ENOMEM}) << "more than the driver has";
  ASSERT_TRUE(EmsAllocate(3, pages).ok());
  EmsFrame frame;
  EXPECT_EQ(EmsMapPage(pages, 0, frame), Status{ENXIO}) << "no frame yet";
  ASSERT_TRUE(EmsPageFrame(frame).ok());
  // The frame shows one page at a time; each mapping takes the place of the one before, and what
  // was written must stay with its page.
  for (std::size_t p = 0; p < 3; ++p) {
    ASSERT_TRUE(EmsMapPage(pages, p, frame).ok());
    std::memset(frame.base(), static_cast<int>('a' + p), kEmsPageSize);
  }
  // The three pages are numbered 0 to 2. The limit is what was allocated, not the 4 the driver
  // has.
  EXPECT_EQ(EmsMapPage(pages, 3, frame), Status{ENXIO});
  // Read in another order than written, so that the page number alone can decide what is seen.
  for (std::size_t p : {2u, 0u, 1u}) {
    ASSERT_TRUE(EmsMapPage(pages, p, frame).ok());
    EXPECT_EQ(frame.base()[0], 'a' + p);
    EXPECT_EQ(frame.base()[kEmsPageSize - 1], 'a' + p);
  }
  EXPECT_TRUE(EmsClearFrame(frame).ok());
  EmsRelease(pages);
  EXPECT_FALSE(pages.memory.open());
}

// A page that vanished while mapped would fault when read: the file cannot
// be shortened, through its own descriptor or one opened anew.
TEST(Ems, NoOneCanShortenThePages) {
  EmsPages pages;
  ASSERT_TRUE(EmsAllocate(2, pages).ok());
  EXPECT_NE(ftruncate(pages.memory.fd(), 0), 0);
  // Opening the /proc name makes a new open of the same file, with O_TRUNC asking to empty it, so
  // a guard on the first descriptor alone would not do.
  const std::string again = "/proc/self/fd/" + std::to_string(pages.memory.fd());
  EXPECT_LT(open(again.c_str(), O_RDWR | O_TRUNC), 0);
  EmsFrame frame;
  ASSERT_TRUE(EmsPageFrame(frame).ok());
  // The last page is the first that a shortening would take away.
  EXPECT_TRUE(EmsMapPage(pages, 1, frame).ok());
}

// With lstat a link gives its own mode and not its target's.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  lstat(path.c_str(), &info);
  return info.st_mode;
}

TEST(SwapDirectory, OnlyAFolderOfOursThatNoOneElseMayEnter) {
  test::TempDir tmp;
  const std::string ours = tmp / "ours", open = tmp / "open", link = tmp / "link";
  mkdir(ours.c_str(), 0700);
  mkdir(open.c_str(), 0755);
  symlink(ours.c_str(), link.c_str());
  // The user's number is in the name, so users who share one TMPDIR get folders of their own.
  const std::string made = tmp / ("tome-" + std::to_string(geteuid()));
  const struct {
    const char* what;
    std::optional<std::string> runtime;
    std::string expected;
  } cases[] = {
      {"the runtime folder", ours, ours},
      {"one others may enter: the one in TMPDIR", open, made},
      {"a link to one of ours: the one in TMPDIR", link, made},
      {"a missing runtime folder: the one in TMPDIR", tmp / "none", made},
      {"a relative runtime folder is none", std::string("ours"), made},
      {"no runtime folder: one made in TMPDIR", std::nullopt, made},
  };
  Env tmpdir("TMPDIR", tmp / "");
  // The first case that falls back to TMPDIR makes the folder; the later ones must accept the one
  // they find.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Env runtime("XDG_RUNTIME_DIR", c.runtime);
    std::string dir = "before";
    EXPECT_EQ(PrivateSwapDirectory(dir).ok(), !c.expected.empty());
    EXPECT_EQ(dir, c.expected);
  }
  EXPECT_EQ(ModeOf(made) & 07777, 0700u);
  // With no runtime folder set, this one is the only choice left. Now that its group may enter, it
  // is refused and its mode is not put right.
  chmod(made.c_str(), 0750);
  Env runtime("XDG_RUNTIME_DIR", std::nullopt);
  std::string dir;
  EXPECT_EQ(PrivateSwapDirectory(dir), Status{EACCES}) << "made once, opened since";
}

TEST(SwapFile, MadeAfreshPrivateAndNeverThroughALink) {
  test::TempDir tmp;
  const std::string path = tmp / "swap", target = tmp / "target", link = tmp / "link";
  // With no mask in force, the 0600 seen below must come from CreateSwapFile itself.
  const mode_t mask = umask(0);
  Opened made = CreateSwapFile(path);
  umask(mask);
  ASSERT_TRUE(made.status.ok());
  EXPECT_EQ(ModeOf(path) & 07777, 0600u);
  EXPECT_EQ(CreateSwapFile(path).status, Status{EEXIST});
  symlink(target.c_str(), link.c_str());
  // The link points to nothing, so an open that followed it would make the target. An exclusive
  // create fails on the link itself.
  EXPECT_EQ(CreateSwapFile(link).status, Status{EEXIST});
  EXPECT_NE(access(target.c_str(), F_OK), 0) << "nothing made where the link points";
  EXPECT_TRUE(StillNamedBy(made.file.fd(), path));
  // The first file lives on under another name, so the new one at the path is sure to be a
  // different file.
  rename(path.c_str(), (tmp / "moved").c_str());
  CreateSwapFile(path);
  EXPECT_FALSE(StillNamedBy(made.file.fd(), path)) << "replaced";
  RemoveFile(path);
  EXPECT_FALSE(StillNamedBy(made.file.fd(), path)) << "removed";
}

TEST(SwapFile, SpansRoundTripAndAShortReadIsAnError) {
  test::TempDir tmp;
  Opened file = CreateSwapFile(tmp / "swap");
  std::vector<std::uint8_t> a(5000, 'a'), b(300, 'b'), c(5300, 0);
  // Both buffers go out back to back from offset 10: bytes 10 to 5009 are 'a', 5010 to 5309 'b'.
  // Read back into one buffer, the seam lies between 4999 and 5000.
  ASSERT_TRUE(WriteSpans(file.file.fd(), {a, b}, 10).ok());
  ASSERT_TRUE(ReadSpans(file.file.fd(), {c}, 10).ok());
  EXPECT_EQ(c[4999], 'a');
  EXPECT_EQ(c[5000], 'b');
  // Only 990 bytes now follow offset 10, where 5300 are wanted. The part that could be read must
  // not pass for success.
  ASSERT_EQ(ftruncate(file.file.fd(), 1000), 0);
  EXPECT_EQ(ReadSpans(file.file.fd(), {c}, 10), Status{EIO});
}

TEST(SwapFile, TheDayAFileWasWrittenAndTheRoomLeft) {
  test::TempDir tmp;
  const std::string path = tmp / "dated";
  CreateSwapFile(path);
  std::tm local{};
  // The fields of tm count years from 1900 and months from 0, while CalendarDay counts months from
  // 1. Noon keeps clear of both ends of the day, and -1 lets mktime work out daylight saving time.
  local.tm_year = 2024 - 1900;
  local.tm_mon = 1;  // February
  local.tm_mday = 29;
  local.tm_hour = 12;
  local.tm_isdst = -1;
  const timespec when[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), when, 0), 0);
  CalendarDay day;
  ASSERT_TRUE(FileDay(path, day).ok());
  EXPECT_EQ(day.month, 2);
  EXPECT_EQ(day.day, 29);
  EXPECT_EQ(FileDay(tmp / "missing", day), Status{ENOENT});
  EXPECT_GT(FreeSpace(tmp / ""), 0);
  // An error is -1, so that it differs from 0, a full disk.
  EXPECT_EQ(FreeSpace(tmp / "missing"), -1);
}

}  // namespace
}  // namespace tome
