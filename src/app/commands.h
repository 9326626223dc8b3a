// The main command loop, its key tables and the quit question.
#pragma once

#include "viewer/reader.h"

namespace tome {

// Reads and runs keys until Q or an exit request.
void CommandLoop(Reader& r);
// Folds a key to upper case and the loop's aliases (F10 is M, Enter is R).
void FoldCommandKey(Reader& r, Byte key);
// Runs the command of KeyCode and ExtendedKey; unknown keys do nothing.
void DispatchKey(Reader& r);
// "Quit? (Y/N)" on the instruction bar; Enter or Y requests the exit.
void QuitPrompt(Reader& r);
// Takes up a terminal resize: the bars and the page drawn at the new size.
void TakeResize(Reader& r);

}  // namespace tome
