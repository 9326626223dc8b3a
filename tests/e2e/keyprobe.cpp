// A small program of the end-to-end tests: it draws through the console
// toolkit on the terminal back end (boxes, the 256 code page 437 glyphs, the
// 16 x 16 colours with bright backgrounds) and writes every key it gets to a
// log, one a line: "X48" for an extended key (hex scan code), "A13" for a
// plain one (decimal). Ctrl-] ends it, in the way its second argument names.
//
//   keyprobe LOG [return|exit|throw|segv]
//
// return: Shutdown, exit code 0. exit: std::exit(3) with the terminal still
// taken. throw: an uncaught exception. segv: a SIGSEGV.
// Ctrl-X lends the terminal to the shell command in $KEYPROBE_CHILD.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/terminal.h"
#include "platform/process.h"

namespace tome {
namespace {

constexpr Key kEndKey = Plain(29);    // Ctrl-]
constexpr Key kChildKey = Plain(24);  // Ctrl-X
constexpr int kProbeRows = 25;

std::string AllGlyphRow(int row) {
  std::string text;
  for (int i = 0; i < 32; ++i) text += static_cast<char>(row * 32 + i);
  return text;
}

// Row 3 + bg, columns 45 + 2 fg: the cell pair "fb" in MakeAttr(fg, bg).
void DrawColourGrid(Console& c) {
  for (int bg = 0; bg < 16; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      constexpr std::string_view kHex = "0123456789ABCDEF";
      std::string cell = {kHex[fg], kHex[bg]};
      WriteAt(c, 45 + 2 * fg, 3 + bg, MakeAttr(fg, bg), cell);
    }
  }
}

// The probe's screen takes the top 25 rows whatever the height, the rest
// blank, so that a larger window shows what lies past them.
void DrawProbe(Console& c) {
  FillRect(c, 1, 1, kScreenCols, c.ScreenRows, 7, 0, ' ');
  WriteAt(c, 1, 1, 0x1F, " tome key probe" + std::string(65, ' '));
  DrawBox(c, 3, 2, 38, 11, 14, 1, 2);
  for (int row = 0; row < 8; ++row) WriteAt(c, 5, 3 + row, 0x1E, AllGlyphRow(row));
  DrawBox(c, 3, 13, 38, 17, 15, 0, 1);
  WriteAt(c, 5, 15, 0x0F, "Last key:");
  DrawColourGrid(c);
  WriteAt(c, 1, kProbeRows, 0x70, " Ctrl-] ends the probe ");
}

std::string Describe(Key key) {
  char text[8];
  std::snprintf(text, sizeof text, key.extended() ? "X%02X" : "A%d", key.code);
  return text;
}

// A stop ends the probe as the reader ends: a break with "^C" on the normal
// screen and exit code 255.
[[noreturn]] void Stop(Console& c) {
  c.backend->Shutdown();
  if (c.stop != StopRequest::Break) std::exit(0);
  std::fputs("^C\r\n", stdout);
  std::fflush(stdout);
  std::exit(255);
}

[[noreturn]] void End(Console& c, std::string_view how) {
  if (how == "exit") std::exit(3);
  if (how == "throw") throw std::runtime_error("the probe ends with an exception");
  if (how == "segv") std::raise(SIGSEGV);
  c.backend->Shutdown();
  std::exit(0);
}

// As the launcher runs a program: between Suspend and Resume, by RunChild.
void LendTerminal(Console& c) {
  const char* command = std::getenv("KEYPROBE_CHILD");
  if (command == nullptr) return;
  c.backend->Suspend();
  RunChild("/bin/sh", {"sh", "-c", command});
  c.backend->Resume();
}

int Run(FILE* log, std::string_view how) {
  auto backend = MakeTerminalBackend();
  if (!backend) return 2;
  Console c;
  InitConsole(c, *backend);
  BlinkOff(c);
  CursorOff(c);
  DrawProbe(c);
  std::fprintf(log, "ready %d rows=%d colour=%d\n", getpid(), c.ScreenRows, ColourDisplay(c));
  std::fflush(log);
  for (;;) {
    const Key key = GetKey(c);
    if (key.stops()) Stop(c);
    if (key == Key::Resize) {
      DrawProbe(c);
      continue;
    }
    std::string text = Describe(key);
    WriteAt(c, 15, 15, 0x0F, text + "    ");
    std::fprintf(log, "%s\n", text.c_str());
    std::fflush(log);
    if (key == kEndKey) End(c, how);
    if (key == kChildKey) LendTerminal(c);
  }
}

}  // namespace
}  // namespace tome

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: keyprobe LOG [return|exit|throw|segv]\n", stderr);
    return 2;
  }
  FILE* log = std::fopen(argv[1], "w");
  if (log == nullptr) return 2;
  return tome::Run(log, argc > 2 ? argv[2] : "return");
}
