// The formats tome-build reads besides its own source. Each lives in a
// folder of its own and converts a file to a source whose lines remember
// the line of the file they came from; the table in input.cpp finds it by
// the option that chooses it or by the file's name.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "builder/build.h"

namespace tome {

struct InputOptions {
  std::string name;     // the file: the fallback title and the @info line
  bool strict = false;  // a character without a code page 437 form is an error
};

struct ConvertedSource {
  std::string text;          // the tome source
  std::vector<int> origins;  // the input's line of each of its lines
  Diagnostics errors, warnings;
  std::size_t mappedChars = 0;  // characters dropped or given a stand-in here
};

struct ConvertedBuild {
  BuildResult build;     // every line in it a line of the input
  Diagnostics warnings;  // what the conversion changed, to be shown in every mode
};

struct InputFormat {
  std::string_view name;                       // --NAME reads any file so
  std::span<const std::string_view> suffixes;  // a file named so is read so, in any case
  ConvertedSource (*convert)(std::string_view text, const InputOptions& o);
  std::string_view patterns = {};  // the suffixes as told, when listing them is too long
  bool (*alsoNamed)(std::string_view name) = nullptr;  // names a suffix list cannot hold
};

// The format that --chosen names, else the one the path's suffix tells;
// null for the source format.
const InputFormat* FindInputFormat(std::string_view chosen, std::string_view path);

// Whether an option "--NAME" chooses an input format.
bool IsInputFormatOption(std::string_view option);

// Why a file cannot be converted when no format was chosen for it: "PATH is
// not named *.md or *.markdown; give --markdown to read it so".
std::string NoInputFormat(std::string_view path);

// Builds a converted source; what the builder says names the input's lines.
ConvertedBuild BuildConverted(ConvertedSource s);

// A converted line kept as text: `head` is how its first bytes are stored
// (an emphasis as its code). A leading "@" is doubled; first bytes that the
// reader or the source reader would take for more than text (a screen-only
// or program prefix, a run marker) get an empty emphasis pair in front,
// which stores a first byte that means nothing and which shows nowhere, a
// saved file included.
std::string GuardedLine(std::string_view head, std::string text);

}  // namespace tome
