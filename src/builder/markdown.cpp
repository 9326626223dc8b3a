// From a Markdown file to document blocks: the layout writes a source, the
// builder reads it, and what either says names the Markdown line.
#include "builder/markdown.h"

#include <algorithm>

#include "builder/markdown_layout.h"

namespace tome {

namespace {

// Goes through push_back, so a long list is cut to the kept number and the rest is counted.
Diagnostics Collected(const std::vector<Diagnostic>& v) {
  Diagnostics d;
  for (const Diagnostic& x : v) d.push_back(x);
  return d;
}

// The generated source's columns mean nothing in the Markdown file.
void AddMapped(const Diagnostics& from, const std::vector<int>& origins, Diagnostics& to) {
  for (const Diagnostic& d : from) {
    const auto i = static_cast<std::size_t>(d.line);
    const int line = d.line <= 0 ? 0 : origins[std::min(i, origins.size()) - 1];
    to.push_back({line, 0, d.message});
  }
  to.add_unshown(from.unshown());
}

}  // namespace

bool IsMarkdownName(std::string_view path) {
  // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole path is the name.
  const std::string lower = md::Lowered(path.substr(path.find_last_of('/') + 1));
  for (std::string_view ext : {".md", ".markdown"})
    if (lower.size() > ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0)
      return true;
  return false;
}

MarkdownSource ConvertMarkdown(std::string_view markdown, const MarkdownOptions& o) {
  const md::Document d = md::ParseMarkdown(markdown);
  md::Report report;
  report.strict = o.strict;
  md::Context cx{report, d};
  MarkdownSource s;
  for (const md::OutLine& l : md::LayDocument(d, o.name, cx)) {
    s.text += l.text + "\n";
    // One origin goes in for each line of text; AddMapped relies on the two staying in step.
    s.origins.push_back(l.line);
  }
  // Turns the unknown characters gathered during layout into errors or warnings and sorts both, so
  // it has to come before they are copied.
  report.Finish();
  s.errors = Collected(report.errors);
  s.warnings = Collected(report.warnings);
  s.mappedChars = report.mapped;
  return s;
}

MarkdownBuild BuildMarkdown(std::string_view markdown, const MarkdownOptions& o) {
  MarkdownSource s = ConvertMarkdown(markdown, o);
  BuildResult r = BuildManual(s.text);
  MarkdownBuild b;
  b.build.errors = std::move(s.errors);
  // The conversion's errors are already in, so they take the kept places first.
  AddMapped(r.errors, s.origins, b.build.errors);
  AddMapped(r.warnings, s.origins, b.build.warnings);
  b.build.figures = r.figures;
  // The two counts don't overlap: characters replaced or dropped by the conversion never reach the
  // builder.
  b.build.figures.mappedChars += s.mappedChars;
  b.build.blocks = std::move(r.blocks);
  b.warnings = std::move(s.warnings);
  return b;
}

}  // namespace tome
