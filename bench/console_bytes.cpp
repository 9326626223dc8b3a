// Bytes the terminal back end sends to an 80 x 25 pty (TERM=screen-256color)
// for a full repaint of a filled screen and for a one-line scroll of the
// text rows (rows 3-24 moved up to 2-23, one new row 24), twice, side by
// side: the painter finds the moved rows, and the scroll reaches the terminal
// as a scroll, not as a repaint.
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/terminal.h"

namespace tome {
namespace {

constexpr int kRows = 25;
constexpr char kPhaseEnd = '\x01';  // never part of what curses sends

const char* const kWords[] = {"the",    "reader", "shows",  "one",     "manual", "page",
                              "scroll", "search", "print",  "section", "colour", "key",
                              "line",   "text",   "window", "menu",    "block",  "file"};

// A line of manual-like text, different for every n.
std::string TextLine(int n) {
  std::string line = "  ";
  for (unsigned k = static_cast<unsigned>(n) * 7919u; line.size() < 78;
       k = k * 1103515245u + 12345u) {
    line += kWords[(k >> 8) % std::size(kWords)];
    line += ' ';
  }
  line.resize(kScreenCols, ' ');
  return line;
}

void WriteRow(Console& c, int row, const std::string& text, Byte attr) {
  for (int col = 0; col < kScreenCols; ++col) {
    Byte ch = static_cast<Byte>(text[static_cast<std::size_t>(col)]);
    // Every fifth word stands out, as emphasis does on a page.
    Byte a = (col / 10) % 5 == 4 && ch != ' ' ? 0x0F : attr;
    c.cells[static_cast<std::size_t>((row - 1) * kScreenCols + col)] = {ch, a};
  }
}

void FillScreen(Console& c, int first) {
  WriteRow(c, 1, " The manual" + std::string(69, ' '), 0x1F);
  for (int row = 2; row < kRows; ++row) WriteRow(c, row, TextLine(first + row), 0x07);
  WriteRow(c, kRows, " F1 Help  F Find  P Print  M Menu" + std::string(47, ' '), 0x70);
}

// The text rows move up one line and the next line of text appears at the bottom.
void ScrollText(Console& c, int next) {
  for (int row = 2; row < kRows - 1; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      c.cells[static_cast<std::size_t>((row - 1) * kScreenCols + col)] =
          c.cells[static_cast<std::size_t>(row * kScreenCols + col)];
    }
  }
  WriteRow(c, kRows - 1, TextLine(next), 0x07);
}

void EndPhase(Backend& backend, Console& c, int fd) {
  backend.Present(c);
  [[maybe_unused]] ssize_t n = write(fd, &kPhaseEnd, 1);
}

// The child: draws each phase and marks its end on the terminal.
int Draw(int slave) {
  auto backend = MakeTerminalBackend({slave, slave, "screen-256color"});
  if (!backend) return 1;
  Console c;
  c.ScreenRows = kRows;
  c.cells.assign(static_cast<std::size_t>(kScreenCols * kRows), Cell{' ', 0x07});
  c.blinkOff = true;
  EndPhase(*backend, c, slave);  // start-up: the alternate screen, a clear
  FillScreen(c, 0);
  EndPhase(*backend, c, slave);  // full repaint
  EndPhase(*backend, c, slave);  // nothing changed
  ScrollText(c, kRows);
  EndPhase(*backend, c, slave);  // a scroll
  ScrollText(c, kRows + 1);
  EndPhase(*backend, c, slave);  // and the next
  backend->Shutdown();
  return 0;
}

// The parent: bytes read from the terminal between the phase marks.
std::vector<long> CountPhases(int master) {
  std::vector<long> counts(1, 0);
  char buffer[4096];
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) {
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == kPhaseEnd) {
        counts.push_back(0);
      } else {
        ++counts.back();
      }
    }
  }
  return counts;
}

int Run() {
  int master = -1, slave = -1;
  winsize size{kRows, kScreenCols, 0, 0};
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return 1;
  pid_t child = fork();
  if (child == 0) {
    close(master);
    _exit(Draw(slave));
  }
  close(slave);
  std::vector<long> counts = CountPhases(master);
  int status = 0;
  waitpid(child, &status, 0);
  if (counts.size() < 6 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fputs("the terminal back end did not run on the pty\n", stderr);
    return 1;
  }
  std::printf("bytes sent to an 80 x %d terminal, TERM=screen-256color\n", kRows);
  std::printf("%-28s %-28s %-28s %s\n", "full repaint (25 rows)", "one-line scroll", "the next one",
              "present, nothing changed");
  std::printf("%-28ld %-28ld %-28ld %ld\n", counts[1], counts[3], counts[4], counts[2]);
  std::printf("start-up %ld, shutdown %ld\n", counts[0], counts[5]);
  return 0;
}

}  // namespace
}  // namespace tome

int main() {
  return tome::Run();
}
