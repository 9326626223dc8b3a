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
// Prepares the screen and the state and shows the first page or the menu.
void StartViewer(Reader& r);
// The document's settings as the run starts with them.
void CopyDocSettings(Reader& r);
// Drops trailing blanks from every section title; gives the longest length.
Byte TrimSectionTitles(Reader& r);
// Pads every section title with blanks to the settings' SectionTitleWidth.
void PadSectionTitles(Reader& r);
// Gives the screen and then the terminal back.
void Shutdown(Reader& r);

}  // namespace tome
