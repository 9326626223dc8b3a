// From a Markdown file to a source: the layout writes it line by line, each
// line with the Markdown line it came from.
#include "builder/markdown/markdown.h"

#include "builder/markdown/layout.h"

namespace tome {

namespace {

Diagnostics Collected(const std::vector<Diagnostic>& v) {
  Diagnostics d;
  for (const Diagnostic& x : v) d.push_back(x);
  return d;
}

}  // namespace

ConvertedSource ConvertMarkdown(std::string_view markdown, const InputOptions& o) {
  const md::Document d = md::ParseMarkdown(markdown);
  md::Report report;
  report.strict = o.strict;
  md::Context cx{report, d};
  ConvertedSource s;
  for (const md::OutLine& l : md::LayDocument(d, o.name, cx)) {
    s.text += l.text + "\n";
    s.origins.push_back(l.line);
  }
  report.Finish();
  s.errors = Collected(report.errors);
  s.warnings = Collected(report.warnings);
  s.mappedChars = report.mapped;
  return s;
}

ConvertedBuild BuildMarkdown(std::string_view markdown, const InputOptions& o) {
  return BuildConverted(ConvertMarkdown(markdown, o));
}

}  // namespace tome
