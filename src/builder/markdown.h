// Markdown sources: a GitHub-flavoured Markdown file laid out as a tome
// source, which then goes through the source reader like any other.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "builder/build.h"

namespace tome {

struct MarkdownOptions {
  std::string name;     // the Markdown file: the fallback title and the @info line
  bool strict = false;  // a character without a code page 437 form is an error
};

struct MarkdownSource {
  std::string text;          // the tome source
  std::vector<int> origins;  // the Markdown line of each of its lines
  Diagnostics errors, warnings;
  std::size_t mappedChars = 0;  // characters dropped or given a stand-in here
};

// A name that ends in .md or .markdown, in any case.
bool IsMarkdownName(std::string_view path);

MarkdownSource ConvertMarkdown(std::string_view markdown, const MarkdownOptions& o);

struct MarkdownBuild {
  BuildResult build;     // every line in it a line of the Markdown file
  Diagnostics warnings;  // what the conversion changed, to be shown in every mode
};

MarkdownBuild BuildMarkdown(std::string_view markdown, const MarkdownOptions& o);

}  // namespace tome
