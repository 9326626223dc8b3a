// The reader: finds the manual it carries, checks the colour argument while
// the terminal is still the user's, then takes the terminal and reads; with
// its output not a terminal it writes the manual out as text instead.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/built_in_help.h"
#include "app/docslot.h"
#include "app/info_args.h"
#include "app/plain_text.h"
#include "app/startup.h"
#include "console/terminal.h"
#include "platform/files.h"
#include "platform/self.h"
#include "viewer/colours.h"

int main(int argc, char** argv) {
  using namespace tome;
  auto reader = std::make_unique<Reader>();
  std::string fault;
  switch (LocateDocument(reader->doc, fault)) {
    case SlotState::Filled:
      break;
    case SlotState::Empty:
      std::fputs("tome-runtime: this program carries no manual; tome-build makes a reader of one\n",
                 stderr);
      return 1;
    case SlotState::Damaged:
      std::fprintf(stderr, "%s: the manual this program carries is damaged (%s)\n",
                   argc > 0 ? argv[0] : "tome", fault.c_str());
      return 1;
  }
  reader->args.assign(argv + 1, argv + argc);
  const bool mouse = TakeMouseOption(reader->args, std::getenv("TOME_MOUSE"));
  const std::string info =
      InfoArgumentText(reader->args, argc > 0 ? argv[0] : "", *reader->doc.header);
  if (!info.empty()) return WriteOut(STDOUT_FILENO, info);
  const SchemeArgument scheme = ReadSchemeArgument(reader->args);
  if (scheme.given && !scheme.valid) {
    std::fputs(SchemeArgumentMessage().c_str(), stderr);
    return 2;
  }
  if (!isatty(STDOUT_FILENO)) return WriteManualAsText(*reader, STDOUT_FILENO);
  // A page piped in, as man pipes it to its pager: the keys come from the
  // terminal the screen is on.
  if (!TerminalOnStandardInput().ok()) {
    std::fputs("No terminal to read keys from: the input is not one and there is no /dev/tty.\n",
               stderr);
    return 1;
  }
  reader->help.ProgramDir = ProgramDirectory();
  reader->help.BuiltIn = BuiltInHelpText();
  std::unique_ptr<Backend> terminal = MakeTerminalBackend({.mouse = mouse});
  if (!terminal) return 1;
  InitConsole(reader->console, *terminal);
  RunViewer(*reader);
  return reader->exitCode;
}
