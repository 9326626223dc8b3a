// The viewer's part of start-up: the document's settings, the screen, the
// colour scheme and the section titles, ready for the first screen. The
// app's start-up adds the other layers' parts and shows the first screen.
#pragma once

#include "viewer/reader.h"

namespace tome {

// False when the scheme argument ends the run (the exit is requested).
bool StartView(Viewer& r);
// The document's settings as the run starts with them.
void CopyDocSettings(Viewer& r);
// Drops trailing blanks from every section title; gives the longest length.
Byte TrimSectionTitles(Viewer& r);
// Pads every section title with blanks to the settings' SectionTitleWidth.
void PadSectionTitles(Viewer& r);

}  // namespace tome
