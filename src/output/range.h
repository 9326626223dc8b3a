// The range question that printing and file output begin with, and the end
// of the marked block's following of the view.
#pragma once

#include "viewer/reader.h"

namespace tome {

// Asks for the whole manuscript, the section, the screen or the marked
// block and leaves the lines in r.output. False when nothing is to be sent:
// Esc, M without a block, or a stop.
bool ChooseOutputRange(Reader& r);
// "No text has been marked..." until a key.
void ReportNoBlock(Reader& r);

}  // namespace tome
