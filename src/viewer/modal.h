// How the reader's modal states wait for a key (the policy is GetKey's, in
// console.h): a resize is taken up by the view before the state's redraw.
#pragma once

#include <functional>

#include "viewer/reader.h"

namespace tome {

// The next key that is not a resize. On each resize the view takes the new
// size (its marked block following the new last line) and `redraw` draws
// the state's whole screen afresh.
Key AwaitKey(Reader& r, const std::function<void()>& redraw);
// The view takes the console's new size. AwaitKey does it before a redraw;
// an underlay of the line editor's (a prompt over the page) begins with it.
void TakeScreenSize(Reader& r);
// The screen under every state over the page: both bars and the page.
void DrawReaderScreen(Reader& r);
// True once a stop was asked for: the state returns at once.
bool Stopping(const Reader& r);

}  // namespace tome
