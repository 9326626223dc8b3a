// How the reader's modal states wait for a key (the policy is GetKey's, in
// console.h): each waiting state holds a DrawScope on the console's stack,
// and the reader's screen lies under them all.
#pragma once

#include "viewer/reader.h"

namespace tome {

// The view takes the console's new size (its marked block following the new
// last line). After a resize the console's underlay does it first, and so
// does a child's return.
void TakeScreenSize(Viewer& r);
// The whole screen in one pass, as the state stands: both bars, the page
// with its highlights, then each open state's scope from the bottom up (the
// bars and the page only when no scope covers the screen). The command loop
// draws it once after every key.
void DrawScreen(Viewer& r);
// The same once a state that drew over the page is done: the page afresh,
// without the search's found characters.
void Redraw(Viewer& r);
// A state that drew over the page (the help, the menu, the launcher, a
// child) returns to the command loop: the loop's pass draws the page
// afresh, and so without the found characters.
void ReturnToPage(Viewer& r);
// True once a stop was asked for: the state returns at once.
bool Stopping(const Viewer& r);

}  // namespace tome
