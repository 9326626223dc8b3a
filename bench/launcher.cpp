// Runs a reader in a pseudo-terminal, presses X on its one program line
// (a -P line naming this program in its child role) and reports how long
// it takes from the key to the child's first output and from the child's
// end to the redrawn page, with the reader's resident memory before,
// during (read by the child) and after.
//
//   bench-launcher [--runs N] -- READER        the reader, whose line runs:
//   bench-launcher --child FILE                the child: notes when it ran
//
// Output, for the first and the second X of each reader: "x_to_child_ms=M
// child_to_page_ms=M", and for each of before, during and after
// "private_kb=K rss_kb=K"; medians of N readers (9 unless given).
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
  long rssKb = -1;
};

Memory MemoryOf(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/smaps_rollup");
  Memory m{0, 0};
  for (std::string line; std::getline(f, line);) {
    std::istringstream fields(line);
    std::string name;
    long kb = 0;
    if (!(fields >> name >> kb)) continue;  // the heading line
    if (name == "Rss:") m.rssKb = kb;
    if (name == "Private_Clean:" || name == "Private_Dirty:") m.privateKb += kb;
  }
  return m;
}

// The child's side: its first output, the reader's memory, its end.
int Child(const char* file) {
  const double started = NowMs();
  std::fputs("the child runs\n", stdout);
  std::fflush(stdout);
  const Memory during = MemoryOf(getppid());
  std::ofstream(file) << std::fixed << started << ' ' << NowMs() << ' ' << during.privateKb << ' '
                      << during.rssKb << '\n';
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
  if (!(in >> started >> ended >> run.during.privateKb >> run.during.rssKb)) return false;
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
    std::printf("  %s private_kb=%.0f rss_kb=%.0f\n", p.name,
                Median(done, [&](const Run& r) { return double((r.*p.memory).privateKb); }),
                Median(done, [&](const Run& r) { return double((r.*p.memory).rssKb); }));
  }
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
