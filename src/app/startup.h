// Start-up, the run of the reader and shut-down.
#pragma once

#include "app/reader.h"
#include "viewer/screen.h"

namespace tome {

// StartViewer, CommandLoop, EndViewer; leaves the exit code in r.exitCode.
void RunViewer(Reader& r);
// The one place a run ends, however it ends: what is still open is closed
// (a stop leaves it so), the screen and the terminal are given back, and a
// break is told as "^C" on the normal screen with exit code 255; a quit
// (from the too-small notice) ends with 0, as Q does.
void EndViewer(Reader& r);
// The viewer's start-up (viewer/start.h), then the other layers' state,
// then the first page or the menu.
void StartViewer(Reader& r);
// Gives the screen and then the terminal back.
void Shutdown(Reader& r);

}  // namespace tome
