// The main command loop, its key tables and the quit question.
#pragma once

#include <vector>

#include "viewer/reader.h"

namespace tome {

// Reads and runs keys until Q, an exit request or a stop.
void CommandLoop(Reader& r);
// One round of the loop for a key read: the command, then the position
// indicator. True when the loop ends here.
bool RunCommandKey(Reader& r, Key key);
// A key folded to upper case and the loop's aliases (F10 is M, Enter is R).
Key CommandKey(Key key);
// Runs the command of a folded key; unknown keys do nothing.
void DispatchKey(Reader& r, Key key);
// Every key the two command tables know, as CommandKey leaves them.
std::vector<Key> CommandKeys();
// "Quit? (Y/N)" on the instruction bar; Enter or Y requests the exit.
void QuitPrompt(Reader& r);

}  // namespace tome
