// Runs a program in a pseudo-terminal of a given size, types a script of keys
// at it and reports, for each step, how many bytes the program wrote and how
// long it took to fall quiet; also its peak resident memory (VmHWM) and
// what it costs the machine: its proportional set size (Pss, each shared
// page divided among the processes that map it) and its private pages,
// both taken before the last step.
//
//   bench-ptyrun [--rows N] [--cols N] [--term T] [--quiet MS] -- PROGRAM ARGS...
//
// Steps come on standard input, one per line: "NAME KEYS" where KEYS uses
// \e, \r, \n and \xHH escapes ("start" names the start-up, before any key).
// Output: one line per step, "NAME bytes=B ms=T", then "vmhwm_kb=K",
// "pss_kb=K private_kb=K" and "exit=CODE".
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Options {
  int rows = 25;
  int cols = 80;
  std::string term = "screen-256color";
  int quietMs = 300;
  std::vector<char*> argv;
};

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    char c = s[++i];
    if (c == 'e')
      out += '\x1b';
    else if (c == 'r')
      out += '\r';
    else if (c == 'n')
      out += '\n';
    else if (c == 'x' && i + 2 < s.size()) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else
      out += c;
  }
  return out;
}

// Reads until the program has written nothing for quietMs (or has ended);
// returns the bytes read and the time from `since` to the last byte.
std::pair<size_t, double> Drain(int fd, int quietMs, double since, bool& ended, FILE* dump) {
  size_t bytes = 0;
  double last = since;
  char buf[65536];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    int r = poll(&p, 1, quietMs);
    if (r <= 0) break;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) {
      ended = true;
      break;
    }
    bytes += static_cast<size_t>(n);
    last = NowMs();
    if (dump) std::fwrite(buf, 1, static_cast<size_t>(n), dump);
  }
  return {bytes, last - since};
}

long VmHwmKb(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// Pss and Private_Clean + Private_Dirty from smaps_rollup; -1 unknown.
std::pair<long, long> PssKb(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/smaps_rollup");
  long pss = -1, priv = 0;
  for (std::string line; std::getline(f, line);) {
    if (line.rfind("Pss:", 0) == 0) pss = std::atol(line.c_str() + 4);
    if (line.rfind("Private_", 0) == 0) priv += std::atol(line.c_str() + line.find(':') + 1);
  }
  return {pss, pss < 0 ? -1 : priv};
}

bool ParseArgs(int argc, char** argv, Options& o) {
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return false;
    if (a == "--rows")
      o.rows = std::atoi(argv[++i]);
    else if (a == "--cols")
      o.cols = std::atoi(argv[++i]);
    else if (a == "--term")
      o.term = argv[++i];
    else if (a == "--quiet")
      o.quietMs = std::atoi(argv[++i]);
    else
      return false;
  }
  for (++i; i < argc; ++i) o.argv.push_back(argv[i]);
  o.argv.push_back(nullptr);
  return o.argv.size() > 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) {
    std::cerr
        << "usage: bench-ptyrun [--rows N] [--cols N] [--term T] [--quiet MS] -- PROGRAM ARGS\n";
    return 2;
  }
  std::vector<std::pair<std::string, std::string>> steps;
  for (std::string line; std::getline(std::cin, line);) {
    auto sp = line.find(' ');
    steps.emplace_back(line.substr(0, sp),
                       sp == std::string::npos ? "" : Unescape(line.substr(sp + 1)));
  }
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(o.rows);
  ws.ws_col = static_cast<unsigned short>(o.cols);
  int master = -1;
  double t0 = NowMs();
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) return perror("forkpty"), 2;
  if (pid == 0) {
    setenv("TERM", o.term.c_str(), 1);
    unsetenv("NO_COLOR");
    execvp(o.argv[0], o.argv.data());
    _exit(127);
  }
  bool ended = false;
  long hwm = -1;
  std::pair<long, long> pss{-1, -1};
  // PTYRUN_DUMP names a file that receives everything the program wrote.
  FILE* dump = std::getenv("PTYRUN_DUMP") ? std::fopen(std::getenv("PTYRUN_DUMP"), "wb") : nullptr;
  for (size_t i = 0; i < steps.size(); ++i) {
    const auto& [name, keys] = steps[i];
    if (i + 1 == steps.size()) {  // before the last step ends the program
      hwm = VmHwmKb(pid);
      pss = PssKb(pid);
    }
    double start = i == 0 ? t0 : NowMs();
    if (!keys.empty() && write(master, keys.data(), keys.size()) < 0) break;
    if (dump) std::fprintf(dump, "\n=== %s\n", name.c_str());
    auto [bytes, ms] = Drain(master, o.quietMs, start, ended, dump);
    std::printf("%s bytes=%zu ms=%.1f\n", name.c_str(), bytes, ms);
    if (ended) break;
  }
  int status = 0;
  for (int tries = 0; tries < 50 && waitpid(pid, &status, WNOHANG) == 0; ++tries) usleep(20000);
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  if (dump) std::fclose(dump);
  std::printf("vmhwm_kb=%ld\npss_kb=%ld private_kb=%ld\nexit=%d\n", hwm, pss.first, pss.second,
              WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}
