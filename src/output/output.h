// Commands of the key table whose work lives elsewhere: find and repeat,
// printing and sending text to a file.
#pragma once

#include "viewer/reader.h"

namespace tome {

// A new search: the text, the scope, then the scan.
void FindText(Reader& r);
// The last search again, from the line after its match.
void RepeatSearch(Reader& r);
void PrintText(Reader& r);
void SendToFile(Reader& r);

}  // namespace tome
