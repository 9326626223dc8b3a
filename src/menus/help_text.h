// The lines of HELP.DOC as the help window shows them: code page 437 bytes
// for the screen, read as UTF-8 when the whole file is valid UTF-8 and as
// code page 437 otherwise, with each tab taken to the next multiple of 8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tome {

// The first `most` lines of the file's contents; a line ends at LF, CR or
// CR LF, 1Ah ends the file, and a line keeps at most 255 characters.
std::vector<std::string> HelpLines(std::string_view file, std::size_t most);

}  // namespace tome
