// Position arithmetic shared by the commands: the last line on the screen,
// the bounds of the current section and the upkeep of the marked block.
#pragma once

#include "viewer/reader.h"

namespace tome {

// The line on the last text row; past LineCount where the page ends short.
LineNo PageEndLine(const Viewer& r);
// The last document line on the screen.
LineNo BottomLine(const Viewer& r);
// First line of the section holding TopLine; sets SectionIndex (1 above the
// first section start, 0 without sections).
LineNo CurrentSectionFirst(Viewer& r);
// Last line of the section holding TopLine.
LineNo CurrentSectionLast(const Viewer& r);
// Brings BlockStart and BlockEnd up to date after the view moved.
void UpdateMarkedBlock(Viewer& r);

}  // namespace tome
