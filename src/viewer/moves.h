// The page moves of the main loop, the section keys and marking.
#pragma once

#include "viewer/reader.h"

namespace tome {

void PageDown(Reader& r);
void PageUp(Reader& r);
void FirstPage(Reader& r);
void LastPage(Reader& r);
void NextSection(Reader& r);
void PreviousSection(Reader& r);
void MarkBlock(Reader& r);

}  // namespace tome
