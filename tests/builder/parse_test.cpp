// Reading sources: directives, markup, painted lines, the menu screen and
// every refusal with the line (and column) it names.
#include <gtest/gtest.h>

#include "builder/build.h"
#include "builder/parse.h"
#include "support/case_name.h"

namespace tome {
namespace {

using namespace std::string_literals;

// Renders the diagnostics as one string, a line for each, in the order the parser lists them. The
// file name is fixed to "m.txt", so expected texts in the tests below carry that prefix.
std::string Errors(const ParseResult& r) {
  std::string s;
  for (const Diagnostic& d : r.errors) s += FormatDiagnostic("m.txt", d) + "\n";
  return s;
}

TEST(Parse, TextLinesKeepTheirMarkupAsBytes) {
  ParseResult r = ParseManual("a{b}b{/b}{i}i{/i}{u}u{/u}{ff}{pb}{x41}{{}\tz\r\n@@at\n");
  // The first line checks an empty error list before the lines are indexed; ASSERT stops the test
  // here, where EXPECT would go on and read elements that may not exist.
  ASSERT_EQ(r.errors.size(), 0u) << Errors(r);
  ASSERT_EQ(r.manual.lines.size(), 2u);
  // Each markup pair becomes one start byte and one end byte, {{ yields a single brace, a lone }
  // passes through and the tab turns into eight spaces. The CR before the newline is dropped. \006
  // and \036 are octal because a hex escape would swallow the following b or A as another digit.
  EXPECT_EQ(r.manual.lines[0].bytes, "a\006b\x05\x10i\x11\x03u\x04\x0C\036A{}        z");
  // A doubled @ at the start of a line stands for one literal @, so the line is text and not a
  // directive.
  EXPECT_EQ(r.manual.lines[1].bytes, "@at");
}

TEST(Parse, CharactersGoToCodePage437) {
  ParseResult r = ParseManual("é─┐ß ☺ §\n");
  ASSERT_EQ(r.errors.size(), 0u) << Errors(r);
  EXPECT_EQ(r.manual.lines[0].bytes, "\x82\xC4\xBF\xE1 \x01 \x15");
}

struct Nearest {
  const char* name;
  std::string source;  // one text line
  std::string bytes;
  // Counts source characters replaced, not bytes written: the ellipsis becomes three dots yet adds
  // 1, and an invisible character that is dropped also adds 1.
  std::size_t mapped;
};

TEST(Parse, CharactersOutsideCodePage437TakeTheirNearestForm) {
  // Characters that the code page holds are converted without being counted. In "Spaces" the
  // no-break space has its own byte FF, so only three of the four are mapped; in
  // "OtherLatinLetters" á becomes A0 and is left out of the 5. The literal is split after \xFF so
  // that the e is not read as a hex digit.
  const Nearest cases[] = {
      {"Dashes", "a‐b‑c‒d–e—f―g−h", "a-b-c-d-e-f-g-h", 7},
      {"Quotes", "‘s’ “q” „l“ ‚x‘ ‹a›", "'s' \"q\" \"l\" ,x' <a>", 10},
      {"EllipsisAndPrimes", "wait… 5′ 6″", "wait... 5' 6\"", 3},
      {"Spaces", "a\u2002b\u2009c\u202Fd\u00A0e",
       "a b c d\xFF"
       "e",
       3},
      {"Invisible", "soft\u00ADhy\u200Bphen\uFEFF", "softhyphen", 3},
      {"Signs", "© ® ™ × ¾ ∗", "(C) (R) (TM) x 3/4 *", 6},
      {"Letters", "São Øre Ýr", "Sao Ore Yr", 3},
      {"OtherLatinLetters", "Dvořák ł ı ĳ ẞ", "Dvor\xA0k l i ij SS", 5},
      {"InCodePage437Already", "• ½ é «»", "\x07 \xAB \x82 \xAE\xAF", 0},
  };
  for (const Nearest& c : cases) {
    ParseResult r = ParseManual(c.source + "\n");
    ASSERT_EQ(r.errors.size(), 0u) << c.name << ": " << Errors(r);
    EXPECT_EQ(r.manual.lines[0].bytes, c.bytes) << c.name;
    EXPECT_EQ(r.manual.mappedChars, c.mapped) << c.name;
  }
  // The count runs over the whole source, not just text lines: two quotes in the title and one
  // dash in the painted line make 3.
  ParseResult r = ParseManual("@title “T”\n@paint 1F —\nx\n");
  EXPECT_EQ(r.manual.title, "\"T\"");
  EXPECT_EQ(r.manual.lines[0].cells, (std::vector<Cell>{{'-', 0x1F}}));
  EXPECT_EQ(r.manual.mappedChars, 3u);
  // Columns count characters, not UTF-8 bytes. Each of these characters takes several bytes, yet
  // they are reported at 4, 6 and 8.
  EXPECT_EQ(Errors(ParseManual("ok † ‰ ɔ\n")),
            "m.txt:1:4: character U+2020 has no code page 437 equivalent\n"
            "m.txt:1:6: character U+2030 has no code page 437 equivalent\n"
            "m.txt:1:8: character U+0254 has no code page 437 equivalent\n");  // a Latin letter too
}

TEST(Parse, DirectivesFillTheSettings) {
  // Hex digits are taken in either case, and @colours takes several name=value pairs on one line.
  // The @# line leaves nothing behind, so the only text line is the last one.
  ParseResult r = ParseManual(
      "@title  The Title\n@margin 4\n@scheme 18\n@colours normal=1e bar=4F\n"
      "@menucolours highlight=07\n@menustyle 7\n@heading One\n@heading\n@info I\n"
      "@output block 25\n@pagebreak 1F\n@# a comment\nx{pb}\n");
  ASSERT_EQ(r.errors.size(), 0u) << Errors(r);
  const Manual& m = r.manual;
  // Only the first blank after the directive separates it from its value; the second belongs to
  // the title.
  EXPECT_EQ(m.title, " The Title");
  EXPECT_EQ(m.margin, 4);
  EXPECT_EQ(m.scheme, 18);
  // The slots have a fixed order that does not follow the source: bar is slot 0 and normal slot 1,
  // although normal was given first. Slot 2 was not named and must keep its default.
  EXPECT_EQ(m.colours[0], 0x4F);
  EXPECT_EQ(m.colours[1], 0x1E);
  EXPECT_EQ(m.colours[2], kDefaultColours[2]);
  EXPECT_EQ(m.menuColours[0], 0x1F);
  EXPECT_EQ(m.menuColours[1], 0x07);
  EXPECT_EQ(m.menuStyle, 7);
  // A @heading without text is kept as an empty entry, so it still takes up a place among the
  // headings.
  EXPECT_EQ(m.headings, (std::vector<std::string>{"One", ""}));
  EXPECT_EQ(m.infos, (std::vector<std::string>{"I"}));
  EXPECT_EQ(m.output, OutputPermission::Block);
  EXPECT_EQ(m.maxBlockLines, 25);
  EXPECT_EQ(m.pageBreak, 0x1F);
  // {pb} resolves to the byte chosen by @pagebreak, here 1F, where the earlier test without that
  // directive got 1E.
  EXPECT_EQ(m.lines[0].bytes, "x\x1F");
}

TEST(Parse, SectionsStartAtTheirNextLine) {
  ParseResult r = ParseManual("intro\n@section One\n@# c\none\n@section\nrest\n");
  ASSERT_EQ(r.errors.size(), 0u) << Errors(r);
  ASSERT_EQ(r.manual.sections.size(), 2u);
  EXPECT_EQ(r.manual.sections[0].firstLine, 1u);
  EXPECT_TRUE(r.manual.sections[0].titled);
  EXPECT_EQ(r.manual.sections[0].title, "One");
  EXPECT_EQ(r.manual.sections[1].firstLine, 2u);
  EXPECT_FALSE(r.manual.sections[1].titled);
}

TEST(Parse, PaintedLinesBecomeCells) {
  // {a4E} switches the attribute for the cells after it and makes no cell itself. {x0D} is
  // accepted here as a glyph, while a text line refuses that byte. The second @paint has no text
  // and gives an empty painted line.
  ParseResult r = ParseManual("@paint 1f a{a4E}b{{{x0D}\tc\n@paint 07\n");
  ASSERT_EQ(r.errors.size(), 0u) << Errors(r);
  std::vector<Cell> want = {{'a', 0x1F}, {'b', 0x4E}, {'{', 0x4E}, {0x0D, 0x4E}};
  want.insert(want.end(), 8, Cell{' ', 0x4E});
  want.push_back({'c', 0x4E});
  EXPECT_TRUE(r.manual.lines[0].painted);
  EXPECT_EQ(r.manual.lines[0].cells, want);
  EXPECT_TRUE(r.manual.lines[1].cells.empty());
}

// The PC glyphs of the bytes that are codes in a text line: a painted line,
// which holds no codes, stores them as those bytes; a text line cannot.
TEST(Parse, PaintedLinesTakeTheGlyphsOfTheCodeBytes) {
  const struct {
    const char* glyph;
    Byte code;
  } kCases[] = {{"♥", 0x03}, {"♦", 0x04}, {"♣", 0x05}, {"♠", 0x06}, {"○", 0x09},
                {"♀", 0x0C}, {"♪", 0x0D}, {"►", 0x10}, {"◄", 0x11}};
  for (const auto& c : kCases) {
    ParseResult painted = ParseManual("@paint 07 "s + c.glyph + "\n");
    ASSERT_EQ(painted.errors.size(), 0u) << c.glyph << Errors(painted);
    EXPECT_EQ(painted.manual.lines[0].cells, std::vector<Cell>({{c.code, 0x07}})) << c.glyph;
    // The leading x puts the glyph in column 2, which the expected position relies on.
    ParseResult text = ParseManual("x"s + c.glyph + "\n");
    EXPECT_NE(Errors(text).find("1:2: character U+"), std::string::npos) << c.glyph;
  }
}

// Every byte with a meaning in a line is refused as the page break; the
// bytes beside them are free.
TEST(Parse, PageBreakTakesOnlyAByteWithoutAMeaning) {
  const struct {
    const char* hex;
    bool refused;
  } kCases[] = {{"00", true},  {"01", false}, {"02", false}, {"03", true},  {"06", true},
                {"07", false}, {"09", true},  {"0A", false}, {"0C", true},  {"0D", true},
                {"0E", false}, {"10", true},  {"11", true},  {"12", false}, {"1B", true},
                {"1E", false}, {"7F", false}};
  // The comparison works both ways: a refused byte must bring the message and a free one must not.
  // The x line gives each manual some text, so the directive is what is being tested.
  for (const auto& c : kCases) {
    const std::string errors = Errors(ParseManual("@pagebreak "s + c.hex + "\nx\n"));
    EXPECT_EQ(errors.find("has a meaning in lines") != std::string::npos, c.refused)
        << c.hex << ": " << errors;
  }
}

TEST(Parse, MenuScreenLinesStandApart) {
  // The text line and the painted line between the two directives go to menuLines; "doc" and
  // "more" form one continuous body in lines.
  ParseResult r = ParseManual("doc\n@menuscreen\nscreen\n@paint 1F x\n@end\nmore\n");
  ASSERT_EQ(r.errors.size(), 0u) << Errors(r);
  EXPECT_TRUE(r.manual.hasMenuScreen);
  EXPECT_EQ(r.manual.lines.size(), 2u);
  EXPECT_EQ(r.manual.menuLines.size(), 2u);
}

struct Refusal {
  std::string source;
  // The column is given where the fault has a place within the line, and left out where it
  // concerns the whole line or the manual, such as a length or a missing @end.
  std::string message;  // "LINE[:COL]: text" as printed after "m.txt:"
};

class Refused : public testing::TestWithParam<Refusal> {};

TEST_P(Refused, NamesTheLine) {
  ParseResult r = ParseManual(GetParam().source);
  // This is a substring search, so a row may give just the beginning of a message, and further
  // errors may accompany it. The exact list is checked by the EveryError cases.
  EXPECT_NE(Errors(r).find("m.txt:" + GetParam().message), std::string::npos) << Errors(r);
}

INSTANTIATE_TEST_SUITE_P(
    Source, Refused,
    testing::Values(
        Refusal{"x\n@frobnicate\n", "2:1: unknown directive @frobnicate"},
        Refusal{"ok {q} z\n", "1:4: unknown markup {q}"},
        Refusal{"ok {b\n", "1:4: unterminated markup"},
        Refusal{"a ☃\n", "1:3: character U+2603 has no code page 437 equivalent"},
        Refusal{"a \xFF\n", "1:3: invalid UTF-8"},
        Refusal{"a ♥\n",
                "1:3: character U+2665 is byte 03h of code page 437, which text lines "
                "reserve as a code; show it in an @paint line"},
        Refusal{"► ◄ ○ ♪\n", "1:1: character U+25BA is byte 10h of code page 437, which text"},
        Refusal{"a ♪\n", "1:3: character U+266A is byte 0Dh"},
        Refusal{"a{x0D}\n", "1:2: byte 0Dh cannot be stored"},
        Refusal{"{x1B}x\n", "1:1: a text line cannot begin with byte 00h or 1Bh"},
        Refusal{"@pagebreak 7E\nuses ~\n", "2:6: byte 7Eh is the page-break character"},
        Refusal{"@pagebreak 09\nx\n", "1:12: byte 09h has a meaning"},
        Refusal{"@title x\n@title y\nz\n", "2: @title given twice (first on line 1)"},
        Refusal{"@title " + std::string(31, 't') + "\nx\n", "1: the title is 31 characters"},
        Refusal{"@heading a\n@heading b\n@heading c\n@heading d\nx\n", "4: more than 3 @heading"},
        Refusal{"@heading " + std::string(41, 'h') + "\nx\n", "1: the heading is 41"},
        Refusal{"@info " + std::string(59, 'i') + "\nx\n", "1: the info line is 59"},
        Refusal{"@margin 41\nx\n", "1:9: bad number '41' (expected 0 to 40)"},
        Refusal{"@scheme -1\nx\n", "1:9: bad number '-1'"},
        Refusal{"@menustyle 0\nx\n", "1:12: bad number '0' (expected 1 to 255)"},
        Refusal{"@colours bar=7\nx\n", "1:14: bad value '7'"},
        Refusal{"@colours fg=70\nx\n", "1:10: unknown colour 'fg=70'"},
        Refusal{"@output sometimes\nx\n", "1:9: expected @output none"},
        Refusal{"@output block 0\nx\n", "1:15: bad number '0'"},
        Refusal{"x\n@section A\n", "2: @section with no line after it"},
        Refusal{"@section A\n@section B\nx\n", "1: @section with no line after it"},
        Refusal{"@section\nx\n@section T\ny\n", "3: a titled @section cannot follow"},
        Refusal{"@section " + std::string(41, 's') + "\nx\n", "1: the section title is 41"},
        Refusal{"x\n@menuscreen\ny\n", "2: @menuscreen without @end"},
        Refusal{"x\n@end\n", "2: @end without @menuscreen"},
        Refusal{"@menuscreen\n@title t\n@end\nx\n", "2: @title is not allowed inside"},
        Refusal{"@menuscreen now\n@end\nx\n", "1:13: @menuscreen takes no value"},
        Refusal{"@paint 1 x\n", "1:8: expected @paint AA TEXT"},
        Refusal{"@paint 1F {b}x\n", "1:11: unknown markup {b} in a painted line"},
        Refusal{std::string(256, 'w') + "\n", "1: line is 256 characters long"},
        Refusal{std::string(32, '\t') + "\n", "1: line is 256 characters long"},
        Refusal{std::string(250, 'w') + "\t\n", "1: line is 258 characters long"},
        Refusal{"@title only\n", "1: the manual has no text lines"},
        Refusal{"@literal x\n@margin 2\n", "1: @literal lines need @margin 0"},
        Refusal{"@literal " + std::string(81, 'a') + "\n", "1: a @literal line is 81 columns"},
        Refusal{"@literal {b}x\n", "1:10: unknown markup {b} in a @literal line"},
        Refusal{"@literal ☺{x1F}\n", "1:10: byte 01h cannot stand in a @literal line"},
        Refusal{"@literal ☺{x1F}\n", "1:11: byte 1Fh cannot stand in a @literal line"}),
    [](const auto& p) { return test::CaseName(p.index, p.param.message.substr(0, 40)); });

struct Faulty {
  const char* name;
  std::string source;
  // Each message must end in a newline, the last one too. An empty string means that the source
  // has to parse without errors.
  std::string errors;  // all of them, as printed after "m.txt:"
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Faulty. It makes a failing case print its name instead of the raw bytes of the object.
void PrintTo(const Faulty& f, std::ostream* os) {
  *os << f.name;
}

class EveryError : public testing::TestWithParam<Faulty> {};

// Compares the entire output, so a missing, repeated, reordered or consequential error fails the
// test.
TEST_P(EveryError, IsToldOnceAndNoneIsMadeUp) {
  ParseResult r = ParseManual(GetParam().source);
  std::string want;
  // Splits the expected text at its newlines and puts the file name before each piece. Without a
  // final newline, find would return npos, end + 1 would wrap to 0 and the loop would start over.
  for (std::size_t at = 0, end; at < GetParam().errors.size(); at = end + 1) {
    end = GetParam().errors.find('\n', at);
    want += "m.txt:" + GetParam().errors.substr(at, end - at) + "\n";
  }
  EXPECT_EQ(Errors(r), want);
}

std::string Repeat(const std::string& line, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Source, EveryError,
    testing::Values(
        Faulty{"ABadLineAfterASection", "@section A\n{bad}\n", "2:1: unknown markup {bad}\n"},
        Faulty{"OnlyBadLines", "{q}\n{{{r}\n",
               "1:1: unknown markup {q}\n2:3: unknown markup {r}\n"},
        Faulty{"EveryCharacter", "a ☃ b ☃\n",
               "1:3: character U+2603 has no code page 437 equivalent\n"
               "1:7: character U+2603 has no code page 437 equivalent\n"},
        Faulty{"EveryByteThatIsNotUtf8", "x\xFFy\xFE\xFEz{q}\n",
               "1:2: invalid UTF-8\n1:4: invalid UTF-8\n1:5: invalid UTF-8\n"
               "1:7: unknown markup {q}\n"},
        Faulty{"EveryMarkup", "{zz} ok {yy} {x0D}\n",
               "1:1: unknown markup {zz}\n1:9: unknown markup {yy}\n"
               "1:14: byte 0Dh cannot be stored in a line\n"},
        Faulty{"AStandInBeginsNoLine", "☃{x1B}\n",
               "1:1: character U+2603 has no code page 437 equivalent\n"},
        Faulty{"APaintedLineAfterASection", "@section A\n@paint 1F {b}x{q}\n",
               "2:11: unknown markup {b} in a painted line\n"
               "2:15: unknown markup {q} in a painted line\n"},
        Faulty{"APaintAttributeAfterASection", "@section A\n@paint 1 x\n",
               "2:8: expected @paint AA TEXT, AA two hex digits\n"},
        Faulty{"ATitle", "@title ☃x☃\nx\n",
               "1:8: character U+2603 has no code page 437 equivalent\n"
               "1:10: character U+2603 has no code page 437 equivalent\n"},
        Faulty{"AFaultyHeadingStillCounts",
               "@heading ☃\n@heading a\n@heading b\n@heading c\n@heading d\nx\n",
               "1:10: character U+2603 has no code page 437 equivalent\n"
               "4: more than 3 @heading lines\n"},
        Faulty{"TooManyInfoLines", Repeat("@info i\n", 12) + "x\n",
               "11: more than 10 @info lines\n"},
        Faulty{"TooManyMenuScreenLines", "x\n@menuscreen\n" + Repeat("m\n", 257) + "@end\n",
               "258: more than 255 menu-screen lines\n"},
        Faulty{"APageBreakWithBlanks", "x{x1E}\n@pagebreak  1F \n", ""},
        Faulty{"AnOpenMenuScreen", "@menuscreen\nx\n", "1: @menuscreen without @end\n"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Parse, SectionAndLineLimits) {
  std::string titled, sections, lines;
  for (int i = 0; i < 57; ++i) titled += "@section T" + std::to_string(i) + "\nx\n";
  for (int i = 0; i < 141; ++i) sections += "@section\nx\n";
  for (int i = 0; i < 100050; ++i) lines += "l\n";
  EXPECT_NE(Errors(ParseManual(titled)).find("m.txt:113: more than 56 titled"), std::string::npos);
  EXPECT_NE(Errors(ParseManual(sections)).find("m.txt:281: more than 140 sections"),
            std::string::npos);
  EXPECT_NE(Errors(ParseManual(lines))
                .find("m.txt:100000: more than 99999 lines (menu-screen "
                      "lines included): 100050 in all, 51 over"),
            std::string::npos);
  std::string menu = "x\n@menuscreen\n";
  for (int i = 0; i < 16800; ++i) menu += "m\n";
  EXPECT_NE(Errors(ParseManual(menu + "@end\n")).find("more than 255 menu-screen lines"),
            std::string::npos);
}

TEST(Parse, KeepsNoMoreThanTheFormatCanHold) {
  std::string many;
  for (int i = 0; i < 100000; ++i) many += "l\n";
  BuildResult r = BuildManual(many + "@section Late\nlast\n");
  // The figures count what the source holds, even beyond the limit: 100000 lines and "last". The
  // parsed manual, checked below, stops at kMaxLargeLines.
  EXPECT_EQ(r.figures.lines, 100001u);
  EXPECT_EQ(r.figures.sections, 1u);
  EXPECT_EQ(r.errors.size(), 1u);  // the line limit; no section is left without its line
  ParseResult p = ParseManual(many);
  EXPECT_EQ(p.manual.lines.size(), kMaxLargeLines);
  // The second line has no newline at its end and must still be read as a line.
  ParseResult wide = ParseManual(std::string(100000, 'w') + "\n@paint 07 " + std::string(300, 'p'));
  EXPECT_NE(Errors(wide).find("m.txt:1: line is 100000 characters long"), std::string::npos);
  EXPECT_NE(Errors(wide).find("m.txt:2: line is 300 characters long"), std::string::npos);
  // Overlong lines are cut to kMaxLineChars when stored, in bytes for text and in cells for paint,
  // while the messages above give the full length.
  EXPECT_EQ(wide.manual.lines[0].bytes.size(), kMaxLineChars);
  EXPECT_EQ(wide.manual.lines[1].cells.size(), kMaxLineChars);
}

}  // namespace
}  // namespace tome
