// Commands of the key table whose work lives elsewhere: find and repeat,
// printing and sending text to a file.
#pragma once

#include "viewer/reader.h"

namespace tome {

void FindText(Reader& r);
void PrintText(Reader& r);
void SendToFile(Reader& r);

}  // namespace tome
