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
  std::size_t mappedChars = 0;
};

struct BuildResult {
  Diagnostics errors;  // parse refusals, then the limits only the coding shows
  Figures figures;
  DocBlocks blocks;
};

BuildResult BuildManual(std::string_view source);

// "FILE:LINE: message" or "FILE:LINE:COLUMN: message", control characters
// escaped.
std::string FormatDiagnostic(std::string_view file, const Diagnostic& d);

// "FILE: N more errors not shown" and a line end, or nothing when all were.
std::string FormatUnshown(std::string_view file, const Diagnostics& d);

// The `name: value` lines of --check.
std::string FormatFigures(const Figures& f);

// The document lines as the reader decodes them, emphasis codes kept, plus
// one byte for each line end.
std::size_t TextBytes(const Manual& m);

}  // namespace tome
