// Commands of the key table whose work lives elsewhere: find and repeat,
// printing and sending text to a file.
#pragma once

#include "output/output_state.h"
#include "viewer/reader.h"

namespace tome {

// A new search: the text, the scope, then the scan.
void FindText(Viewer& r, SearchState& s);
// The last search again, from the line after its match.
void RepeatSearch(Viewer& r, SearchState& s);
void PrintText(Viewer& r, OutputState& o);
void SendToFile(Viewer& r, OutputState& o);

}  // namespace tome
