// Which input format reads a file: the one an option chose, else the one
// its name's suffix tells, else the source format.
#include <gtest/gtest.h>

#include "builder/input.h"

namespace tome {
namespace {

TEST(InputFormat, IsFoundByOptionOrByTheFilesSuffix) {
  const struct {
    const char* chosen;
    const char* path;
    const char* format;  // "" for the source format
  } kCases[] = {
      {"", "notes.md", "markdown"},
      {"", "notes.markdown", "markdown"},
      {"", "NOTES.MD", "markdown"},
      {"", "dir/Notes.MarkDown", "markdown"},
      {"", "notes.txt", ""},
      {"", "notes.md.txt", ""},
      {"", ".md", ""},  // a suffix with no name before it
      {"", "dir/.markdown", ""},
      {"", "docs.md/notes", ""},  // the folder's name tells nothing
      {"", "notesmd", ""},
      {"markdown", "notes.txt", "markdown"},
      {"markdown", "notes", "markdown"},
      {"", "ls.1", "man"},
      {"", "ls.1.gz", "man"},
      {"", "dir/tome-build.1", "man"},
      {"", "ls.man", "man"},
      {"", "ls.1x", ""},  // a suffixed section only compressed: this may be a source
      {"", "notes.1st", ""},
      {"", "ls.1x.gz", "man"},
      {"", "JSON.3pm.gz", "man"},
      {"", "dir/migration_guide.7ssl.gz", "man"},
      {"", "x.3PM.gz", ""},
      {"", "x.3p-m.gz", ""},
      {"", "x.0p.gz", ""},
      {"", "x.3abcdef.gz", ""},
      {"", ".3pm.gz", ""},
      {"", "notes.gz", ""},
      {"", ".1", ""},
      {"man", "ls.md", "man"},
      {"manpage", "notes.md", ""},  // no such format: not the suffix's either
  };
  for (const auto& c : kCases) {
    const InputFormat* f = FindInputFormat(c.chosen, c.path);
    EXPECT_EQ(f == nullptr ? "" : std::string(f->name), c.format) << c.chosen << " " << c.path;
  }
}

TEST(InputFormat, OnlyItsNameIsAnOption) {
  EXPECT_TRUE(IsInputFormatOption("--markdown"));
  EXPECT_TRUE(IsInputFormatOption("--man"));
  for (const char* other : {"markdown", "-markdown", "--Markdown", "--md", "--", "--strict"})
    EXPECT_FALSE(IsInputFormatOption(other)) << other;
}

TEST(InputFormat, AFileOfNoFormatIsToldHowToChooseOne) {
  EXPECT_EQ(NoInputFormat("notes.txt"),
            "notes.txt is not named *.md or *.markdown or *.1 to *.9, *.man or those .gz (*.3pm.gz "
            "too); give "
            "--markdown or --man to read it so");
}

// A refusal of the built source names the line of the input it came from,
// without the generated source's column; one without a line keeps none.
TEST(InputFormat, TheBuildsRefusalsNameTheInputsLines) {
  ConvertedSource s;
  s.text = "@title " + std::string(31, 't') + "\n@frobnicate\nx\n";
  s.origins = {7, 9, 12};
  s.warnings.push_back({3, 0, "warning: kept"});
  s.mappedChars = 2;
  const ConvertedBuild b = BuildConverted(s);
  ASSERT_EQ(b.build.errors.size(), 2u);
  EXPECT_EQ(FormatDiagnostic("t", b.build.errors[0]),
            "t:7: the title is 31 characters long; at most 30");
  EXPECT_EQ(FormatDiagnostic("t", b.build.errors[1]), "t:9: unknown directive @frobnicate");
  EXPECT_EQ(FormatDiagnostics("t", b.warnings, "warnings"), "t:3: warning: kept\n");
  EXPECT_EQ(b.build.figures.mappedChars, 2u);
}

TEST(InputFormat, DiagnosticsLeftOutAreCountedByKind) {
  Diagnostics d;
  for (int line = 1; line <= int(Diagnostics::kKept) + 2; ++line) d.push_back({line, 0, "m"});
  const std::string told = FormatDiagnostics("f\x1b.md", d, "warnings");
  EXPECT_EQ(told.substr(0, 11), "f\\x1B.md:1:");
  EXPECT_EQ(told.substr(told.rfind('\n', told.size() - 2) + 1),
            "f\\x1B.md: 2 more warnings not shown\n");
  EXPECT_EQ(FormatDiagnostics("f", Diagnostics{}, "errors"), "");
}

}  // namespace
}  // namespace tome
