// What the output layer keeps in a reader: find and repeat, the range of
// the last output command, and the answers printing and file output carry
// to their next use.
#pragma once

#include <memory>
#include <string>

#include "console/cell.h"
#include "doc/format.h"
#include "platform/printer.h"

namespace tome {

// Find and repeat.
struct SearchState {
  std::string SearchText;    // the text last accepted at "Text to find: ", as typed
  bool GlobalSearch = true;  // the whole document (true) or the section on the screen
  LineNo SearchFirst = 0;    // the range the last search dialogue fixed, inclusive
  LineNo SearchLast = 0;
  LineNo SearchResume = 0;  // line after the last match, where a repeat begins; 0 before any
};

// The lines the current print or file output command sends.
struct OutputRange {
  LineNo OutFirst = 0, OutLast = 0;  // inclusive
  bool BlockOutput = false;          // they are the marked block: printing's short page layout
};

// What printing keeps from one job to the next.
struct PrintSettings {
  bool AltLineChars = false;   // box-drawing characters printed as '-', '|' and '+'
  bool ContinueAnswer = true;  // the last answer to "Continue with next page"
};

// What file output keeps from one T to the next.
struct FileSettings {
  std::string LastFileName;     // offered at "Filename to send to: "
  Byte FileExistsChoice = 'A';  // what Enter answers for a file that exists: A or O
};

struct OutputState {
  SearchState search;                // find and repeat
  OutputRange range;                 // the lines of the last output command
  PrintSettings print;               // printing's answers carried to the next job
  FileSettings file;                 // file output's answers carried to the next T
  std::unique_ptr<Printer> printer;  // made at the first P
};

}  // namespace tome
