// From source text to document blocks, with the refusals and the figures
// that --check prints.
#pragma once

#include <string>
#include <string_view>

#include "builder/blocks.h"
#include "builder/parse.h"

namespace tome {

struct Figures {
  std::size_t lines = 0, menuLines = 0, sections = 0, titledSections = 0;
  std::size_t textBytes = 0, codedBytes = 0;
  bool phraseCoded = false;
  bool large = false;  // past the small form's limits: the reader carries the large form
  std::size_t mappedChars = 0;
  std::size_t wideLines = 0;              // lines wider than the screen
  int widestColumns = 0, widestLine = 0;  // the widest line's columns and source line
};

struct BuildResult {
  Diagnostics errors;    // parse refusals, then the limits only the coding shows
  Diagnostics warnings;  // what --check advises on a manual that builds
  Figures figures;
  DocBlocks blocks;
};

BuildResult BuildManual(std::string_view source);

// "FILE:LINE: message" or "FILE:LINE:COLUMN: message", control characters
// escaped.
std::string FormatDiagnostic(std::string_view file, const Diagnostic& d);

// Every diagnostic as FormatDiagnostic gives it, a line each, then "FILE: N
// more KIND not shown" when some were left out; no more than `most` shown.
std::string FormatDiagnostics(std::string_view file, const Diagnostics& d, std::string_view kind,
                              std::size_t most = Diagnostics::kKept);

// The `name: value` lines of --check; what is left is the room of the
// manual's form.
std::string FormatFigures(const Figures& f);

// The columns a line takes on the screen: from the margin for a text line,
// its prefix unseen; from column 1 for a painted line.
int ScreenColumns(const ManualLine& l, const Manual& m);

// The longest section title that stays clear of the title bar's key hints
// beside a document title of titleLength characters.
std::size_t SectionTitleRoom(std::size_t titleLength);

// Lines wider than the screen, section titles that cover the title bar's
// key hints, a lone titled section, tabs kept past column 80, a document
// near the format's limits.
Diagnostics Warnings(const Manual& m, const Figures& f);

// The document lines as the reader decodes them, emphasis codes kept, plus
// one byte for each line end.
std::size_t TextBytes(const Manual& m);

}  // namespace tome
