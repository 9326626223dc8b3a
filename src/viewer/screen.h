// Giving the screen back and taking it again, at the end of the run and
// around a child program.
#pragma once

#include "viewer/reader.h"

namespace tome {

// The screen as the reader found it: blinking, the cursor shown, the
// start-up attribute, cleared.
void GiveScreenBack(Viewer& r);
// The reader's screen: the console at the back end's height (a child may
// have resized the terminal), bright backgrounds, the cursor hidden.
void InitScreen(Viewer& r);
// The console takes the back end's height at once when it changed.
void ReadScreenRows(Viewer& r);

}  // namespace tome
