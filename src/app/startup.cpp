// Start-up and shut-down of the reader.
#include "app/startup.h"

#include <cstdio>

#include "app/commands.h"
#include "menus/help.h"
#include "menus/section_menu.h"
#include "programs/swap.h"
#include "viewer/modal.h"
#include "viewer/screen.h"
#include "viewer/start.h"

namespace tome {

namespace {

constexpr int kBreakExitCode = 255;

void ResetOutput(OutputState& o) {
  o.search.GlobalSearch = true;
  o.search.SearchText.clear();
  o.file.LastFileName.clear();
}

// With fewer than two titled sections the page is drawn at once; otherwise the menu runs first,
// and the page follows only if no stop came out of it.
void ShowFirstScreen(Reader& r) {
  r.menu.MenuSelection = 1;
  if (Header(r).SectionTitleCount < 2) return Redraw(r);
  ShowSectionMenu(r, r.menu);
  if (!Stopping(r)) Redraw(r);
}

}  // namespace

// EndViewer runs even when start-up or the command loop ended in a stop, so the terminal is given
// back on each of these paths.
void RunViewer(Reader& r) {
  StartSwapModule(r.programs);
  StartViewer(r);
  if (!Stopping(r)) CommandLoop(r);
  EndViewer(r);
}

void EndViewer(Reader& r) {
  Console& c = r.console;
  while (c.PopupDepth > 0 || c.PopupOverflow > 0) PopupClose(c);
  SwapExitHandler(r.programs);
  Shutdown(r);
  // A quit overrides whatever exit code was set before; a stop that is neither quit nor break
  // leaves it alone.
  if (c.stop == StopRequest::Quit) r.exitCode = 0;
  if (c.stop != StopRequest::Break) return;
  // Once the terminal is given back, so that it stands on the normal screen.
  std::fputs("^C\r\n", stdout);
  std::fflush(stdout);
  r.exitCode = kBreakExitCode;
}

void StartViewer(Reader& r) {
  if (!StartView(r)) return;
  ResetOutput(r.output);
  LocateHelpFile(r, r.help);
  ShowFirstScreen(r);
}

// The screen goes first, while the backend is still running.
void Shutdown(Reader& r) {
  GiveScreenBack(r);
  if (r.console.backend != nullptr) r.console.backend->Shutdown();
}

}  // namespace tome
