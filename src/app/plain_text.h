// The manual as plain text, for when standard output is not a terminal
// (`tome | grep word`, `tome > manual.txt`): the lines as file output writes
// them, in UTF-8, one LF after each.
#pragma once

#include <string_view>

#include "app/reader.h"

namespace tome {

// Writes every byte of text to fd; gives the exit code (0, or 1 with a
// message on standard error).
int WriteOut(int fd, std::string_view text);

// Writes the manual to fd; gives the exit code (0, or 1 with a message on
// standard error when the document forbids it or the write fails).
int WriteManualAsText(const Reader& r, int fd);

}  // namespace tome
