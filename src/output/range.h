// The range question that printing and file output begin with, and the end
// of the marked block's following of the view.
#pragma once

#include "output/output_state.h"
#include "viewer/reader.h"

namespace tome {

// Asks for the whole manuscript, the section, the screen or the marked
// block and leaves the lines in `o`. False when nothing is to be sent:
// Esc, M without a block, or a stop.
bool ChooseOutputRange(Viewer& r, OutputRange& o);
// "No text has been marked..." until a key.
void ReportNoBlock(Viewer& r);

}  // namespace tome
