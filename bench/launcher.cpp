// Runs a reader in a pseudo-terminal, presses X on its one program line
// (a -P line naming this program in its child role) and reports how long
// it takes from the key to the child's first output and from the child's
// end to the redrawn page, with the reader's memory before, during (read
// by the child, with the size of the store it swapped to) and after.
//
//   bench-launcher [--runs N] -- READER        the reader, whose line runs:
//   bench-launcher --child FILE                the child: notes when it ran
//
// Output, for the first and the second X of each reader: "x_to_child_ms=M
// child_to_page_ms=M", for each of before, during and after "private_kb=K
// private_dirty_kb=K pss_kb=K rss_kb=K", and what was swapped against how
// far private dirty memory and Pss fell; medians of N readers (9 unless
// given).
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kQuietMs = 300;

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

struct Memory {
  long privateKb = -1;  // Private_Clean + Private_Dirty: pages no other process maps
  long dirtyKb = -1;    // Private_Dirty: what only the reader holds and nothing can drop
  long pssKb = -1;      // its share of every page it maps
  long rssKb = -1;
  long swappedKb = 0;  // the store the reader holds open (expanded memory or swap file)
};

Memory MemoryOf(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/smaps_rollup");
  Memory m{0, 0, 0, 0};
  for (std::string line; std::getline(f, line);) {
    std::istringstream fields(line);
    std::string name;
    long kb = 0;
    if (!(fields >> name >> kb)) continue;  // the heading line
    if (name == "Rss:") m.rssKb = kb;
    if (name == "Pss:") m.pssKb = kb;
    if (name == "Private_Dirty:") m.dirtyKb = kb;
    if (name == "Private_Clean:" || name == "Private_Dirty:") m.privateKb += kb;
  }
  return m;
}

// The room the swap store takes among the descriptors `pid` holds open.
long StoreKb(pid_t pid) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  long kb = 0;
  for (const auto& fd : std::filesystem::directory_iterator(fds)) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
    if (target.find("tome-ems") == std::string::npos && target.find("btswap") == std::string::npos)
      continue;
    struct stat info {};
    // What it takes, not how long it is: pages of zeros are not stored.
    if (stat(fd.path().c_str(), &info) == 0) kb += static_cast<long>(info.st_blocks / 2);
  }
  return kb;
}

// The child's side: its first output, the reader's memory, its end.
int Child(const char* file) {
  const double started = NowMs();
  std::fputs("the child runs\n", stdout);
  std::fflush(stdout);
  const Memory during = MemoryOf(getppid());
  std::ofstream(file) << std::fixed << started << ' ' << NowMs() << ' ' << during.privateKb << ' '
                      << during.dirtyKb << ' ' << during.pssKb << ' ' << during.rssKb << ' '
                      << StoreKb(getppid()) << '\n';
  return 0;
}

// Reads until the program falls quiet; the time of its last byte.
double Drain(int fd, double since) {
  double last = since;
  char buf[65536];
  for (pollfd p{fd, POLLIN, 0}; poll(&p, 1, kQuietMs) > 0;) {
    if (read(fd, buf, sizeof buf) <= 0) break;
    last = NowMs();
  }
  return last;
}

struct Run {
  double xToChild = 0, childToPage = 0;
  Memory before, during, after;
};

// One press of X on a reader that has drawn its page.
bool Press(int master, pid_t pid, const std::string& note, Run& run) {
  std::remove(note.c_str());
  run.before = MemoryOf(pid);
  const double pressed = NowMs();
  if (write(master, "x", 1) != 1) return false;
  const double redrawn = Drain(master, pressed);
  run.after = MemoryOf(pid);
  double started = 0, ended = 0;
  std::ifstream in(note);
  Memory& d = run.during;
  if (!(in >> started >> ended >> d.privateKb >> d.dirtyKb >> d.pssKb >> d.rssKb >> d.swappedKb))
    return false;
  run.xToChild = started - pressed;
  run.childToPage = redrawn - ended;
  return true;
}

// A reader started, X pressed twice, q. The first press also brings in
// the code that runs programs and the pages of the manual never read yet;
// the second finds them in memory.
bool OneReader(char** reader, const std::string& note, Run (&presses)[2]) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) return false;
  if (pid == 0) {
    setenv("TERM", "screen-256color", 1);
    execv(reader[0], reader);
    _exit(127);
  }
  Drain(master, NowMs());
  const bool pressed = Press(master, pid, note, presses[0]) && Press(master, pid, note, presses[1]);
  const bool left = write(master, "q", 1) == 1;
  Drain(master, NowMs());
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  close(master);
  return pressed && left;
}

template <typename F>
double Median(std::vector<Run>& runs, F field) {
  std::vector<double> v;
  for (const Run& r : runs) v.push_back(field(r));
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Report(const char* press, std::vector<Run>& done) {
  std::printf("%s: x_to_child_ms=%.1f child_to_page_ms=%.1f\n", press,
              Median(done, [](const Run& r) { return r.xToChild; }),
              Median(done, [](const Run& r) { return r.childToPage; }));
  const struct {
    const char* name;
    Memory Run::*memory;
  } phases[] = {{"before", &Run::before}, {"during", &Run::during}, {"after", &Run::after}};
  for (const auto& p : phases) {
    std::printf("  %-6s private_kb=%.0f private_dirty_kb=%.0f pss_kb=%.0f rss_kb=%.0f\n", p.name,
                Median(done, [&](const Run& r) { return double((r.*p.memory).privateKb); }),
                Median(done, [&](const Run& r) { return double((r.*p.memory).dirtyKb); }),
                Median(done, [&](const Run& r) { return double((r.*p.memory).pssKb); }),
                Median(done, [&](const Run& r) { return double((r.*p.memory).rssKb); }));
  }
  // While the child runs the reader should hold less by at least what it stored.
  std::printf(
      "  swapped_kb=%.0f private_dirty_fell_kb=%.0f pss_fell_kb=%.0f\n",
      Median(done, [](const Run& r) { return double(r.during.swappedKb); }),
      Median(done, [](const Run& r) { return double(r.before.dirtyKb - r.during.dirtyKb); }),
      Median(done, [](const Run& r) { return double(r.before.pssKb - r.during.pssKb); }));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return Child(argv[2]);
  int runs = 9, i = 1;
  if (argc > 3 && std::strcmp(argv[1], "--runs") == 0) runs = std::atoi(argv[2]), i = 3;
  if (i >= argc || std::strcmp(argv[i], "--") != 0 || i + 1 >= argc || runs < 1) {
    std::cerr << "usage: bench-launcher [--runs N] -- READER ARGS\n"
                 "       bench-launcher --child FILE\n";
    return 2;
  }
  const char* note = std::getenv("BENCH_LAUNCHER_NOTE");
  if (note == nullptr) return std::cerr << "BENCH_LAUNCHER_NOTE names the child's note\n", 2;
  std::vector<Run> done[2];
  for (int k = 0; k < runs; ++k) {
    Run presses[2];
    if (!OneReader(argv + i + 1, note, presses)) return std::cerr << "a run failed\n", 1;
    done[0].push_back(presses[0]);
    done[1].push_back(presses[1]);
  }
  Report("first X", done[0]);
  Report("second X", done[1]);
  return 0;
}
