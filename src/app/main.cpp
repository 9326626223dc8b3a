// The reader: finds the manual it carries, checks the colour argument while
// the terminal is still the user's, then takes the terminal and reads.
#include <cstdio>
#include <memory>

#include "console/terminal.h"
#include "viewer/colours.h"
#include "app/docslot.h"
#include "app/startup.h"

int main(int argc, char** argv) {
  using namespace tome;
  auto reader = std::make_unique<Reader>();
  if (!LocateDocument(reader->doc)) {
    std::fputs("tome-runtime: this program carries no manual; tome-build makes a reader of one\n",
               stderr);
    return 1;
  }
  reader->args.assign(argv + 1, argv + argc);
  const SchemeArgument scheme = ReadSchemeArgument(reader->args);
  if (scheme.given && !scheme.valid) {
    std::fputs(SchemeArgumentMessage().c_str(), stdout);
    return 0;
  }
  std::unique_ptr<Backend> terminal = MakeTerminalBackend();
  if (!terminal) return 1;
  InitConsole(reader->console, *terminal);
  RunViewer(*reader);
  return reader->exitCode;
}
