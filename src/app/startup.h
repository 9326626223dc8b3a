// Start-up, the run of the reader and shut-down.
#pragma once

#include "viewer/reader.h"

namespace tome {

// StartViewer, CommandLoop, Shutdown; leaves the exit code in r.exitCode.
void RunViewer(Reader& r);
// Prepares the screen and the state and shows the first page or the menu.
void StartViewer(Reader& r);
void InitScreen(Reader& r);
// The document's settings as the run starts with them.
void CopyDocSettings(Reader& r);
// Drops trailing blanks from every section title; gives the longest length.
Byte TrimSectionTitles(Reader& r);
// Pads every section title with blanks to the settings' SectionTitleWidth.
void PadSectionTitles(Reader& r);
// Gives the screen and then the terminal back.
void Shutdown(Reader& r);

}  // namespace tome
