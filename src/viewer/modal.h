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
// The whole screen in one pass: both bars, the page, then each open
// state's scope from the bottom up (the bars and the page only when no
// scope covers the screen).
void Redraw(Viewer& r);
// True once a stop was asked for: the state returns at once.
bool Stopping(const Viewer& r);

}  // namespace tome
