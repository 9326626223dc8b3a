// Man pages: formatted text read into styles, sections and a title; roff
// pages formatted by groff first.
#include <gtest/gtest.h>

#include "blocks_support.h"
#include "builder/dump.h"
#include "builder/man/man.h"
#include "platform/utf8.h"

namespace tome {
namespace {

using man::Style;

// Each cell as its character, bold ones in capitals' brackets: "[b]" for a
// bold b, "<i>" for an underlined i.
std::string Shown(const std::vector<man::Cell>& cells) {
  std::string s;
  for (const man::Cell& c : cells) {
    std::string ch;
    AppendUtf8(ch, c.c);
    s += c.style == Style::Bold ? "[" + ch + "]" : c.style == Style::Italic ? "<" + ch + ">" : ch;
  }
  return s;
}

TEST(ManDecode, OverstrikeAndSgrBecomeStyles) {
  const struct {
    const char* line;
    const char* shown;
  } kCases[] = {
      {"plain", "plain"},
      {"N\bNA\bA", "[N][A]"},
      {"_\bf_\bi", "<f><i>"},
      {"_\b_", "[_]"},                                   // a bold underscore, not an underlined one
      {"a_\bb c", "a<b> c"},                             // styles change within a line
      {"\xe2\x80\x90\b\xe2\x80\x90", "[\xe2\x80\x90]"},  // a UTF-8 character struck over
      {"\x1b[1mls\x1b[0m -l", "[l][s] -l"},
      {"\x1b[4mFILE\x1b[24m.", "<F><I><L><E>."},
      {"\x1b[1mb\x1b[22m\x1b[4mu\x1b[0m", "[b]<u>"},
      {"\x1b[01;4mx\x1b[m y", "<x> y"},  // codes in one sequence, the last style kept
      {"\x1b[3mi\x1b[23m \x1b[1;31mb\x1b[39;22m", "<i> [b]"},  // italic; colours ignored
      {"\x1b[1mb\x1b[24mc\x1b[22md", "[b][c]d"},  // an off code ends only its own style
      {"\x1b[38;5;4mx\x1b[48;2;1;3;4my", "xy"},   // an extended colour's numbers
      {"\x1b]8;;https://x.org/a\x1b\\link\x1b]8;;\x1b\\.", "link."},  // a hyperlink's target
      {"\x1b]0;title\ax\x1b(By\x1b", "xy"},  // BEL ends a string; ESC ( B; a lone ESC
      {"\x1b[2Ja\x1b[?25lb", "ab"},          // other CSI sequences
      {"a\xc2\x9b"
       "1mb\x7f",
       "a1mb"},      // C1 controls and DEL
      {"\bx", "x"},  // nothing to strike over
      {"a\x01"
       "b",
       "ab"},  // control characters dropped
      {"\tx", "\tx"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Shown(man::DecodeLine(c.line)), c.shown) << c.line;
}

TEST(ManDecode, RoffIsToldFromFormattedText) {
  const struct {
    const char* text;
    bool roff;
  } kCases[] = {
      {".TH LS 1\n", true},
      {".\\\" comment\n.TH X 1\n", true},
      {"'\\\" t\n.TH X 1\n", true},
      {".Dd May 1\n.Dt X 1\n", true},
      {"\x1f\x8b\x08", true},  // gzip
      {"LS(1)  User Commands  LS(1)\n\nNAME\n       ls\n", false},
      {"NAME\n       .TH is a macro\n", false},  // only at a line's start
  };
  for (const auto& c : kCases) EXPECT_EQ(man::IsRoff(c.text), c.roff) << c.text;
}

// A formatted page as man writes it to a pipe, with its overstrike.
std::string Bold(std::string_view s) {
  std::string out;
  for (char c : s) out += std::string(1, c) + "\b" + c;
  return out;
}

std::string Page(const std::vector<std::string>& body) {
  std::string s = "LS(1)                     User Commands                    LS(1)\n\n";
  for (const std::string& l : body) s += l + "\n";
  return s + "\nGNU coreutils 9.1            September 2022               LS(1)\n";
}

// The source lines that are neither directives nor blank.
std::vector<std::string> TextLines(const std::string& source) {
  std::vector<std::string> lines;
  for (const std::string& l : test::SplitLines(source))
    if (!l.empty() && !(l[0] == '@' && l[1] != '@')) lines.push_back(l);
  return lines;
}

TEST(ManConvert, HeaderGivesTheTitleAndHeadingsTheSections) {
  const ConvertedSource s = ConvertMan(
      Page({Bold("NAME"), "       ls - list", "", Bold("DESCRIPTION"), "       Lists.", "",
            "   " + Bold("Exit status:"), "       0 if OK,", Bold("SEE ALSO"), "       dir"}),
      {"-", false});
  ASSERT_TRUE(s.errors.empty());
  EXPECT_NE(s.text.find("@title LS(1)\n"), std::string::npos);
  for (const char* section : {"@section NAME\n", "@section DESCRIPTION\n", "@section SEE ALSO\n"})
    EXPECT_NE(s.text.find(section), std::string::npos) << section;
  EXPECT_EQ(s.text.find("@section Exit"), std::string::npos);  // a subsection has no entry
  EXPECT_EQ(s.text.find("User Commands"), std::string::npos);  // header and footer dropped
  EXPECT_EQ(s.text.find("coreutils"), std::string::npos);
  EXPECT_EQ(TextLines(s.text),
            (std::vector<std::string>{"{b}NAME{/b}", "       ls - list", "{b}DESCRIPTION{/b}",
                                      "       Lists.", "   {u}Exit status:{/u}", "       0 if OK,",
                                      "{b}SEE ALSO{/b}", "       dir"}));
  const ConvertedBuild b = BuildConverted(s);
  EXPECT_TRUE(b.build.errors.empty());
  EXPECT_EQ(b.build.figures.titledSections, 3u);
}

// Text that the format would take for more than text stays text: each line
// comes back from the built manual as the page showed it.
TEST(ManConvert, NothingInThePageBecomesMarkup) {
  const std::vector<std::string> kLines = {
      "@title Mine",
      "@section X",
      "@@twice",
      "-C- screen only",
      "[X] program",
      "[Xnone",
      "{b}braces{/b}",
      "{",
      "-C-",
      "\x1b"
      "x",
  };
  std::vector<std::string> body = {Bold("NAME")};
  for (const std::string& l : kLines) body.push_back(l), body.push_back("       " + l);
  const ConvertedSource s = ConvertMan(Page(body), {"-", false});
  const ConvertedBuild b = BuildConverted(s);
  ASSERT_TRUE(b.build.errors.empty()) << s.text;
  // NAME and every column-1 line but the escape's, which is empty once decoded.
  EXPECT_EQ(b.build.figures.titledSections, kLines.size());
  std::string dumped, error;
  ASSERT_TRUE(DumpSource(b.build.blocks, dumped, error)) << error;
  EXPECT_NE(dumped.find("@title LS(1)\n"), std::string::npos);
  for (const std::string& l : kLines) {
    if (l[0] == '\x1b') continue;  // an escape is dropped from the text
    std::string shown = "       ";
    for (char c : l) shown += c == '{' ? "{{" : std::string(1, c);
    EXPECT_NE(dumped.find(shown + "\n"), std::string::npos) << l << "\n" << dumped;
  }
}

// A line wider than a line holds goes on below at its indent, split at a
// blank where it has one; the built manual takes every piece.
TEST(ManConvert, ALongLineIsSplit) {
  const std::string words = "    " + std::string(200, 'a') + " " + std::string(100, 'b');
  const std::string solid = "  " + std::string(300, 'c');
  const std::string tabbed = std::string(30, '\t') + "aaaaaaa bbbbbbbb";  // 240 columns of tabs
  const struct {
    std::string line;
    std::vector<std::string> shown;
  } kCases[] = {
      {words, {"    " + std::string(200, 'a'), "    " + std::string(100, 'b')}},
      {solid, {"  " + std::string(253, 'c'), "  " + std::string(47, 'c')}},
      {tabbed, {std::string(30, '\t') + "aaaaaaa", "bbbbbbbb"}},
      {"    " + std::string(251, 'd'), {"    " + std::string(251, 'd')}},  // exactly 255
      {"    " + std::string(252, 'd'), {"    " + std::string(251, 'd'), "    d"}},
  };
  for (const auto& c : kCases) {
    const ConvertedSource s = ConvertMan(Page({Bold("NAME"), c.line}), {"-", false});
    std::vector<std::string> expected = {"{b}NAME{/b}"};
    expected.insert(expected.end(), c.shown.begin(), c.shown.end());
    EXPECT_EQ(TextLines(s.text), expected) << c.line.size();
    EXPECT_TRUE(BuildConverted(s).build.errors.empty()) << c.line.size();
  }
}

TEST(ManConvert, ARoffPageIsFormattedByGroff) {
  const ConvertedSource s = ConvertMan(
      ".TH TINY 7 2026 tome\n.SH NAME\ntiny \\- a page\n.SH OPTIONS\n.SS Common\n.TP\n"
      ".B \\-x\nan \\fIoption\\fR\n.SH {NOTES}\n@not a directive\n",
      {"tiny.7", false});
  ASSERT_TRUE(s.errors.empty()) << s.errors.size();
  EXPECT_NE(s.text.find("@title TINY(7)\n"), std::string::npos) << s.text;
  for (const char* part :
       {"@section NAME\n", "@section OPTIONS\n", "   {u}Common{/u}\n",
        "{b}-x{/b}     an {i}option{/i}", "{b}{{NOTES}{/b}\n", "       @not a directive"})
    EXPECT_NE(s.text.find(part), std::string::npos) << part << "\n" << s.text;
  EXPECT_TRUE(BuildConverted(s).build.errors.empty());
}

// A character shown as "?" is told, once a line; one given its nearest form
// (quotes, a check mark) only with --strict, which refuses both.
// Symbols take the stand-ins Markdown gives them, and the glyphs whose code
// page 437 bytes are codes of a line never reach the text as those bytes.
TEST(ManConvert, SymbolsTakeStandIns) {
  const ConvertedSource s =
      ConvertMan(Page({Bold("NAME"),
                       "       \xe2\x9c\x93 \xe2\x9d\x8c \xe2\x99\xa5 \xe2\x96\xba \xe2\x86\x92"}),
                 {"-", false});
  EXPECT_EQ(TextLines(s.text),
            (std::vector<std::string>{"{b}NAME{/b}", "       \u221A x <3 > ->"}));
  EXPECT_TRUE(s.warnings.empty());
  EXPECT_EQ(s.mappedChars, 5u);
}

TEST(ManConvert, CharactersWithoutAFormAreTold) {
  const std::string page = Page({Bold("NAME"), "       \xe2\x80\x98quoted\xe2\x80\x99 \xe2\x9c\x93",
                                 "       caf\xc3\xa9", "       a \xe2\x89\xa0 b"});
  const struct {
    bool strict;
    std::size_t warnings, errors;
  } kCases[] = {{false, 1, 0}, {true, 0, 2}};
  for (const auto& c : kCases) {
    const ConvertedSource s = ConvertMan(page, {"-", c.strict});
    EXPECT_EQ(s.warnings.size(), c.warnings) << c.strict;
    ASSERT_EQ(s.errors.size(), c.errors) << c.strict;
    if (c.errors) {
      EXPECT_EQ(s.errors.begin()->line, 4);  // the page's line, header counted
    }
    EXPECT_EQ(s.mappedChars, 4u);
    if (c.warnings) {
      EXPECT_EQ(s.warnings.begin()->line, 6);  // the line of the "?"
    }
  }
}

// Other scripts in Latin letters, a heading's as well, each line told as
// for any character without a form.
TEST(ManConvert, OtherScriptsAreWrittenInLatinLetters) {
  const std::string page = Page({"ОПИС", "       Сковорода, \xe2\x80\x98q\xe2\x80\x99 Łódź"});
  const ConvertedSource s = ConvertMan(page, {"-", false});
  for (const char* part : {"@section OPIS\n", "{b}OPIS{/b}\n",
                           "       Skovoroda, 'q' L\xc3\xb3"
                           "dz\n"})
    EXPECT_NE(s.text.find(part), std::string::npos) << part << "\n" << s.text;
  EXPECT_EQ(s.warnings.size(), 2u);
  EXPECT_EQ(s.mappedChars, 17u);
  const ConvertedSource strict = ConvertMan(page, {"-", true});
  EXPECT_EQ(strict.errors.size(), 2u);
  EXPECT_EQ(strict.text.find("Skovoroda"), std::string::npos);
}

}  // namespace
}  // namespace tome
