// The main command loop, its binding table and the quit question.
#pragma once

#include <vector>

#include "app/reader.h"

namespace tome {

// Reads and runs keys until Q ends the loop or the loops unwind (an exit
// request or a stop).
void CommandLoop(Reader& r);
// One round of the loop for a key read: the command, then the whole screen
// (DrawScreen). True when the loop ends here.
bool RunCommandKey(Reader& r, Key key);
// Runs the command bound to the key as typed; unbound keys do nothing.
void DispatchKey(Reader& r, Key key);
// The key of every row of the binding table.
std::vector<Key> CommandKeys();
// "Quit? (Y/N)" on the instruction bar; Enter or Y requests the exit.
void QuitPrompt(Reader& r);

}  // namespace tome
