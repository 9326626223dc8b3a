// Whether document blocks keep the format's invariants, for a program that
// did not make them itself: the reader at start-up, the dump of a reader.
#pragma once

#include <cstddef>
#include <string>

#include "doc/document.h"

namespace tome {

// Empty when the document's header, text size, line index and phrase table
// agree with the format of its form: counts within their tables and the
// form's limits, line starts inside the text, section starts ascending
// inside the document, strings within their capacity, where phrases are used
// a table of 2 to 6 characters an entry, longest first, and settings that a
// build can give. Otherwise the first fault, in words. The text itself is
// not read: the decoder keeps inside it whatever its bytes are, so the cost
// is the tables' (4 bytes a line in the large form), not the text's.
std::string CheckDocument(const Document& d);

}  // namespace tome
