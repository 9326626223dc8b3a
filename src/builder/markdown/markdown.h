// Markdown sources: a GitHub-flavoured Markdown file laid out as a tome
// source, which then goes through the source reader like any other.
#pragma once

#include <string_view>

#include "builder/input.h"

namespace tome {

ConvertedSource ConvertMarkdown(std::string_view markdown, const InputOptions& o);

// The conversion, built.
ConvertedBuild BuildMarkdown(std::string_view markdown, const InputOptions& o);

}  // namespace tome
