// The swap module: both routes round-trip a known pattern, the choice of
// route, and a store damaged, shortened or removed while the child runs.
#include "programs/swap.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/pages.h"
#include "programs/run_program.h"
#include "programs/run_support.h"
#include "support/fs_support.h"
#include "viewer/bars.h"
#include "viewer/page.h"

namespace tome::test {
namespace {

namespace fs = std::filesystem;

// A private folder for the swap file, expanded memory as the test sets it.
struct SwapFixture {
  explicit SwapFixture(const std::string& emsKb)
      : ems("TOME_EMS", emsKb), runtime("XDG_RUNTIME_DIR", Made()) {}
  std::string Made() {
    fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::replace);
    return dir.path().string();
  }
  std::string Path() const { return (dir.path() / "btswap1.$$$").string(); }

  TempDir dir;
  ScopedEnv ems, runtime;
  SwapState s;
};

// Two mappings of their own apart (13 and 2 pages), in a pattern that
// tells every byte's place.
struct Pattern {
  Pattern() : mapA(50000), mapB(7000), a(mapA.pages()), b(mapB.pages()) {
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<Byte>(i * 7 + 1);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<Byte>(i * 13 + 5);
  }
  ByteSpans Region() { return {a, b}; }
  bool Intact() const {
    Pattern fresh;
    return std::ranges::equal(a, fresh.a) && std::ranges::equal(b, fresh.b);
  }
  static constexpr std::int64_t kSize = 15 * 4096;
  PageMapping mapA, mapB;
  std::span<Byte> a, b;
};

// A limit on the size of the files this process writes, SIGXFSZ ignored
// as the reader has it; both put back at the end of the scope.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : ignored_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &before_);
    const rlimit small{bytes, before_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, ignored_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  void (*ignored_)(int);
  rlimit before_{};
};

// The parameter text that has sh run `script` (which holds no double quote).
std::string ChildShell(const std::string& script) {
  return "-c \"" + script + "\"";
}

TEST(Swap, BothRoutesBringThePatternBack) {
  for (const char* ems : {"4096", "0"}) {
    SCOPED_TRACE(std::string("TOME_EMS=") + ems);
    SwapFixture f(ems);
    Pattern p;
    ASSERT_TRUE(SwapPrepare(f.s, p.Region(), f.Path()));
    EXPECT_EQ(SwapInEms(f.s), std::string(ems) != "0");
    EXPECT_EQ(SwapOnDisk(f.s), std::string(ems) == "0");
    EXPECT_EQ(SwapSize(f.s), Pattern::kSize);
    const SwapRunResult run = SwapRunChild(f.s, "/bin/sh", ChildShell("exit 3"));
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(p.Intact());
    SwapRelease(f.s);
    EXPECT_FALSE(fs::exists(f.Path())) << "the swap file lives from prepare to release";
  }
}

TEST(Swap, TheSwapFileIsPrivateWhileTheChildRuns) {
  SwapFixture f("0");
  Pattern p;
  ASSERT_TRUE(SwapPrepare(f.s, p.Region(), f.Path()));
  const std::string seen = (f.dir.path() / "seen").string();
  SwapRunChild(f.s, "/bin/sh", ChildShell("stat -c '%a %s' '" + f.Path() + "' > " + seen));
  EXPECT_EQ(ReadWhole(seen), "600 " + std::to_string(Pattern::kSize) + "\n");
  SwapRelease(f.s);
}

TEST(Swap, ExpandedMemoryPagesForTheSize) {
  const struct {
    std::size_t size;
    std::size_t pages;
  } cases[] = {{1, 1}, {16384, 1}, {32768, 2}, {32769, 3}};
  for (const auto& c : cases) {
    SwapFixture f("4096");
    const PageMapping bytes(c.size);
    ASSERT_TRUE(SwapPrepare(f.s, {bytes.pages()}, f.Path()));
    EXPECT_EQ(f.s.SwapEmsHandle.count, c.pages) << c.size;
  }
}

TEST(Swap, WhichRouteIsPrepared) {
  const struct {
    const char* what;
    const char* ems;
    bool preferEms;
    std::size_t size;
    const char* path;  // "" none, "swap" the fixture's, else as given
    bool ems_, disk;
  } cases[] = {
      {"expanded memory first", "4096", true, 5000, "swap", true, false},
      {"not preferred", "4096", false, 5000, "swap", false, true},
      {"no driver", "0", true, 5000, "swap", false, true},
      {"too little expanded memory", "16", true, 20000, "swap", false, true},
      {"no driver and no path", "0", true, 5000, "", false, false},
      {"a folder that is not there", "0", true, 5000, "/nonexistent/tome/swap", false, false},
      {"nothing to swap", "4096", true, 0, "swap", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SwapFixture f(c.ems);
    f.s.PreferEms = c.preferEms;
    const PageMapping bytes(c.size);
    const std::string path = std::string(c.path) == "swap" ? f.Path() : c.path;
    EXPECT_EQ(SwapPrepare(f.s, {bytes.pages()}, path), c.ems_ || c.disk);
    EXPECT_EQ(SwapInEms(f.s), c.ems_);
    EXPECT_EQ(SwapOnDisk(f.s), c.disk);
    SwapRelease(f.s);
  }
}

// What goes out is what can be given back: the whole pages of the region.
// The bytes of a page shared with something else stay, and are not stored.
TEST(Swap, OnlyWholePagesGoOutAndTheRestStays) {
  constexpr std::size_t kPage = 4096;
  const struct {
    const char* what;
    std::size_t from, length;
    std::int64_t size;  // 0: nothing to swap
  } cases[] = {
      {"three whole pages", 0, 3 * kPage, 3 * kPage},
      {"a byte short at either end", 1, 3 * kPage - 2, kPage},
      {"from mid-page to the end", 100, 3 * kPage - 100, 2 * kPage},
      {"within one page", 10, kPage - 20, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SwapFixture f("0");
    Pattern p;
    const std::span<Byte> span = p.a.subspan(c.from, c.length);
    EXPECT_EQ(SwapPrepare(f.s, {span}, f.Path()), c.size > 0);
    EXPECT_EQ(SwapSize(f.s), c.size);
    if (c.size == 0) continue;
    const std::string seen = (f.dir.path() / "seen").string();
    const SwapRunResult run =
        SwapRunChild(f.s, "/bin/sh", ChildShell("stat -c %s '" + f.Path() + "' > " + seen));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(ReadWhole(seen), std::to_string(c.size) + "\n") << "the file holds no more";
    EXPECT_TRUE(p.Intact());
    SwapRelease(f.s);
  }
}

TEST(Swap, OnePreparationAtATimeAndNeverOverAFileThere) {
  SwapFixture f("0");
  Pattern p;
  ASSERT_TRUE(SwapPrepare(f.s, p.Region(), f.Path()));
  EXPECT_FALSE(SwapPrepare(f.s, p.Region(), f.Path()));
  SwapRelease(f.s);
  f.dir.Write("btswap1.$$$", "someone's");
  EXPECT_FALSE(SwapPrepare(f.s, p.Region(), f.Path()));
  EXPECT_EQ(ReadWhole(f.Path()), "someone's");
}

// The child does to the store what someone else might; the reader either
// comes back whole or is told to end with the route's exit code.
TEST(Swap, AStoreChangedWhileTheChildRuns) {
  const struct {
    const char* what;
    const char* ems;
    const char* damage;  // STORE stands for the store's path
    int exitCode;
  } cases[] = {
      {"left alone", "4096", "true", 0},
      {"memory written over", "4096", "printf XY | dd of=STORE bs=1 seek=20000 conv=notrunc", 253},
      {"memory cannot be shortened", "4096", "truncate -s 100 STORE; true", 0},
      {"file written over", "0", "printf XY | dd of=STORE bs=1 seek=40000 conv=notrunc", 254},
      {"file shortened", "0", "truncate -s 40000 STORE", 254},
      {"file removed: read through the descriptor", "0", "rm STORE", 0},
      {"file renamed", "0", "mv STORE STORE.x", 0},
      {"file replaced by its copy", "0", "cp STORE STORE.x && rm STORE && mv STORE.x STORE", 0},
      {"file replaced by another", "0", "rm STORE && printf XY > STORE", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SwapFixture f(c.ems);
    Pattern p;
    ASSERT_TRUE(SwapPrepare(f.s, p.Region(), f.Path()));
    const std::string store =
        SwapInEms(f.s) ? "/proc/$PPID/fd/" + std::to_string(f.s.SwapEmsHandle.memory.fd())
                       : "'" + f.Path() + "'";
    std::string script = c.damage;
    for (std::size_t at; (at = script.find("STORE")) != std::string::npos;) {
      script.replace(at, 5, store);
    }
    const SwapRunResult run = SwapRunChild(f.s, "/bin/sh", ChildShell(script + " 2>/dev/null"));
    EXPECT_EQ(run.result, 0) << "the child ran";
    EXPECT_EQ(run.exitCode, c.exitCode);
    if (c.exitCode == 0) {
      EXPECT_TRUE(p.Intact());
    }
    SwapRelease(f.s);
  }
}

// A limit on the file's size, lowered once the file was made, fails its
// writes (SIGXFSZ ignored, as the reader has it): nothing went out, so the
// child never runs and the rest stays as it was.
TEST(Swap, ASwapOutThatFailsRunsNothing) {
  SwapFixture f("0");
  Pattern p;
  ASSERT_TRUE(SwapPrepare(f.s, p.Region(), f.Path()));
  const std::string ran = (f.dir.path() / "ran").string();
  SwapRunResult run;
  {
    const FileSizeLimit limit(4096);
    run = SwapRunChild(f.s, "/bin/sh", ChildShell("touch " + ran));
  }
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(fs::exists(ran));
  EXPECT_TRUE(p.Intact());
  SwapRelease(f.s);
  EXPECT_FALSE(fs::exists(f.Path()));
}

// Past the file-size limit the swap file cannot even be sized: no route,
// and no file left behind.
TEST(Swap, ASwapFilePastTheFileSizeLimitIsNotMade) {
  SwapFixture f("0");
  Pattern p;
  bool prepared;
  {
    const FileSizeLimit limit(4096);
    prepared = SwapPrepare(f.s, p.Region(), f.Path());
  }
  EXPECT_FALSE(prepared);
  EXPECT_FALSE(SwapOnDisk(f.s));
  EXPECT_FALSE(fs::exists(f.Path()));
}

TEST(Swap, AStartErrorComesBackWithTheReaderWhole) {
  SwapFixture f("4096");
  Pattern p;
  ASSERT_TRUE(SwapPrepare(f.s, p.Region(), f.Path()));
  const SwapRunResult run = SwapRunChild(f.s, "/nonexistent/program", "");
  EXPECT_EQ(run.result, 2);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(p.Intact());
}

// ---- The reader swapped around a program line ----

struct SwappedReader : RunSession {
  explicit SwappedReader(const std::string& emsSize, bool large = false) : swap(emsSize) {
    doc.large = large;
    for (int n = 1; n <= 300; ++n) doc.AddLine("Line " + std::to_string(n) + " " + Letters(n % 70));
    Program("fds", "#!/bin/sh\n/bin/ls -l /proc/$PPID/fd > fds\n");  // PATH has only bin/
    Start();
    StartSwapModule(reader->programs);
  }
  SwapFixture swap;
};

TEST(SwapReader, TheReaderComesBackAsItWasUnlessMinusS) {
  const struct {
    const char* ems;
    const char* line;
    const char* store;  // what the child sees the reader hold open; "" neither
  } cases[] = {
      {"4096", "[X -P:fds]", "memfd:tome-ems"},
      {"0", "[X -P:fds]", "btswap1.$$$"},
      {"4096", "[X -P -S:fds]", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " TOME_EMS=" + c.ems);
    SwappedReader s(c.ems);
    Reader& r = *s.reader;
    const std::vector<Byte> text(r.doc.text, r.doc.text + r.doc.textSize);
    const DocHeader header = *r.doc.header;
    const std::vector<Cell> screen = r.console.cells;
    EXPECT_EQ(RunProgramLine(r, r.programs, c.line), 0);
    const std::string fds = s.Output("fds");
    for (const char* store : {"memfd:tome-ems", "btswap1.$$$"}) {
      EXPECT_EQ(fds.find(store) != std::string::npos, std::string(c.store) == store) << store;
    }
    EXPECT_TRUE(std::equal(text.begin(), text.end(), r.doc.text));
    EXPECT_EQ(std::memcmp(&header, r.doc.header, sizeof header), 0);
    EXPECT_FALSE(SwapInEms(r.programs.swap) || SwapOnDisk(r.programs.swap)) << "released";
    DrawInstructionBar(r);
    RedrawPage(r);
    EXPECT_EQ(r.console.cells, screen);
  }
}

// Before its first swap the document moves to pages of its own, which go
// out whole.
TEST(SwapReader, TheDocumentLiesInPagesOfItsOwnAndGoesOutWhole) {
  SwappedReader s("0");
  TakeDocumentPages(*s.reader, s.reader->programs);
  const Reader& r = *s.reader;
  const std::span<Byte> own = s.reader->programs.documentPages.pages();
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(reinterpret_cast<const Byte*>(r.doc.header), own.data());
  EXPECT_EQ(own.size() % PageSize(), 0u);
  EXPECT_LE(r.doc.text + r.doc.textSize, own.data() + own.size());
  EXPECT_TRUE(std::ranges::equal(std::span(r.doc.text, r.doc.textSize), s.doc.text));
  EXPECT_EQ(std::memcmp(r.doc.header, s.doc.header.get(), sizeof(DocHeader)), 0);
  EXPECT_EQ(std::memcmp(r.doc.phrases, s.doc.phrases.get(), sizeof(PhraseTable)), 0);
  const ByteSpans region = ReaderSwapRegion(*s.reader, s.reader->programs);
  ASSERT_FALSE(region.empty());
  EXPECT_EQ(region.front().data(), own.data());
  EXPECT_EQ(region.front().size(), own.size());
}

// The large form's text and index stay where they are mapped: only the
// header and the phrase table take pages of their own and go out.
TEST(SwapReader, ALargeDocumentSwapsOnlyItsHeaderAndPhrases) {
  SwappedReader s("0", true);
  Reader& r = *s.reader;
  ASSERT_TRUE(IsLarge(r.doc));
  const Document before = r.doc;
  const std::vector<Cell> screen = r.console.cells;
  TakeDocumentPages(r, r.programs);
  EXPECT_TRUE(IsLarge(r.doc));
  EXPECT_EQ(r.doc.text, before.text);
  EXPECT_EQ(r.doc.large.lineStart, before.large.lineStart);
  EXPECT_EQ(LineCount(r.doc), 300u);
  EXPECT_NE(r.doc.header, before.header);
  EXPECT_EQ(std::memcmp(r.doc.header, before.header, sizeof(DocHeader)), 0);
  const std::size_t own = r.programs.documentPages.pages().size();
  EXPECT_EQ(own,
            (sizeof(DocHeader) + sizeof(PhraseTable) + PageSize() - 1) / PageSize() * PageSize());
  const ByteSpans region = ReaderSwapRegion(r, r.programs);
  EXPECT_EQ(region.front().size(), own);
  EXPECT_EQ(RunProgramLine(r, r.programs, "[X -P:fds]"), 0);
  EXPECT_NE(s.Output("fds").find("btswap1.$$$"), std::string::npos);
  DrawInstructionBar(r);
  RedrawPage(r);
  EXPECT_EQ(r.console.cells, screen);
}

TEST(SwapReader, AStoreThatCannotComeBackEndsTheReaderWithTheTerminalStillLent) {
  SwappedReader s("0");
  Reader& r = *s.reader;
  s.Program("damage", "#!/bin/sh\n/usr/bin/truncate -s 10 \"$XDG_RUNTIME_DIR\"/btswap*\n");
  RunProgramLine(r, r.programs, "[X:damage]");
  EXPECT_TRUE(ExitRequested(r));
  EXPECT_EQ(r.exitCode, kDiskRestoreFailed);
  EXPECT_EQ(s.backend.lent, (std::vector<std::string>{"suspend", "clear Executing damage"}));
  EXPECT_FALSE(SwapOnDisk(r.programs.swap));
  EXPECT_FALSE(fs::exists(s.swap.Path())) << "the swap file does not outlive the run";
}

TEST(SwapReader, TheExitHandlerReleasesWhatIsPrepared) {
  SwappedReader s("0");
  Reader& r = *s.reader;
  ASSERT_TRUE(SwapPrepare(r.programs.swap, ReaderSwapRegion(r, r.programs), s.swap.Path()));
  EXPECT_TRUE(fs::exists(s.swap.Path()));
  SwapExitHandler(r.programs);
  EXPECT_FALSE(fs::exists(s.swap.Path()));
}

TEST(SwapReader, AFailedSwapOutIsTold) {
  SwappedReader s("4096");
  Reader& r = *s.reader;
  r.programs.swapEntryPoints.SwapRunChild = [](SwapState&, const std::string&, const std::string&) {
    return SwapRunResult{};
  };
  s.backend.PushKey(' ');
  EXPECT_EQ(RunProgramLine(r, r.programs, "[X:fds]"), 1);
  const std::string row = s.Row(10);
  EXPECT_NE(row.find("Cannot execute "), std::string::npos) << row;
}

}  // namespace
}  // namespace tome::test
