// Document lines as printing and file output get them: the margin first,
// emphasis codes kept, at most 255 characters; and as text files get them:
// emphasis codes as angle brackets (none on a line where they would push a
// box or block drawing character out of line, none for an emphasis that
// holds no character), form feeds as blanks,
// page-break characters left out, every other character in UTF-8 as the
// screen shows it.
#pragma once

#include <string>
#include <string_view>

#include "viewer/reader.h"

namespace tome {

// Line `line` with the margin's blanks before it (a run line too), cut to 255
// characters; false for a line that is never output (a screen-only line).
bool OutputLineText(const Viewer& r, LineNo line, std::string& out);

// Line `line` as a text file gets it (UTF-8 with no control byte, no line
// end); false for a line that is never written out (a screen-only line).
bool FileLineText(const Viewer& r, LineNo line, std::string& out);

// Whether the document lets the whole of it be sent to a file.
bool WholeDocumentToFile(const Viewer& r);

}  // namespace tome
