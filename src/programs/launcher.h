// The launcher for the program lines on the current page (key X).
#pragma once

#include "programs/program_state.h"
#include "viewer/reader.h"

namespace tome {

// One program line on the page runs at once; of several, the user picks one
// on a selection bar; without any nothing runs. The page and the bars are
// redrawn in every case.
void ProgramLauncher(Viewer& r, ProgramState& p);
// Document line `line` begins with "[X" (and is no run-coded line).
bool IsProgramLine(const Viewer& r, LineNo line);
// The next line of the page after `cursor`, or the previous one, going
// round at its ends.
LineNo StepVisibleLine(const Viewer& r, LineNo cursor, bool forward);
// Redraws the cursor's line normally (when on the page), steps to the next
// program line that way, and highlights its row; returns the new cursor.
LineNo MoveToProgramLine(Viewer& r, LineNo cursor, bool forward);

}  // namespace tome
