// The document slot inside a reader executable file: found through the ELF
// section headers, filled by tome-build, read back by --dump.
#pragma once

#include <string>

#include "builder/blocks.h"

namespace tome {

// The large form's block of blocks made in that form: head, line starts,
// section starts, text.
std::string LargeBlock(const DocBlocks& b);

// Writes the blocks into the slot of the executable image; a document of the
// large form goes after the image, which the slot then points to, so the
// image grows by it. False, with a reason, when the image has no usable slot
// or the text does not fit.
bool FillSlot(std::string& image, const DocBlocks& b, std::string& error);

// Reads the blocks a filled slot carries, from after the image for the
// large form.
bool ReadSlot(const std::string& image, DocBlocks& b, std::string& error);

}  // namespace tome
