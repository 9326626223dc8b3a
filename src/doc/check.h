// Whether document blocks keep the format's invariants, for a program that
// did not make them itself: the reader at start-up, the dump of a reader.
#pragma once

#include <cstddef>
#include <string>

#include "doc/format.h"

namespace tome {

// Empty when the header, a text block of textSize bytes and the phrase
// table agree with the format: counts within their tables and limits, line
// starts inside the text, section starts ascending inside the document,
// strings within their capacity, where phrases are used a table of 2 to 6
// characters an entry, longest first, and settings that a build can give.
// Otherwise the first fault, in words. The text itself is not read.
std::string CheckDocument(const DocHeader& h, std::size_t textSize, const PhraseTable& phrases);

}  // namespace tome
