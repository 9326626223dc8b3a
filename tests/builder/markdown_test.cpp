// Markdown files as tome sources: each rule of the layout on a small
// snippet, the sections a file's headings give, and what is told of it.
#include <gtest/gtest.h>

#include <algorithm>

#include "blocks_support.h"
#include "builder/markdown/markdown.h"
#include "support/case_name.h"

namespace tome {
namespace {

using test::SplitLines;
using test::Told;

// True for the lines that set up the manual rather than show text. rfind with position 0 matches
// only at the start of the line, and "@@title Mine", an escaped text line, is not taken for a
// setting. "@section", "@paint" and "{pb}" lines are not settings here, so the layout cases see
// them.
bool IsSetting(const std::string& line) {
  for (const char* d : {"@# ", "@title ", "@margin ", "@heading ", "@info "})
    if (line.rfind(d, 0) == 0) return true;
  return false;
}

// The section banner of the built-in guide, for section n.
std::string Banner(int n, const std::string& title) {
  // The number is right-aligned in 3 columns and the title padded to 68. Counting each {x..} as
  // one column and {a..} as none, that makes 3 + 3 + 3 + 68 + 3 = 80. The title must not pass 68
  // bytes nor the number 3 digits: the subtractions are unsigned and would wrap.
  std::string number = std::to_string(n);
  return "@paint 1F {a19}{xB0}{xB1}{xB2}{a1B}" + std::string(3 - number.size(), ' ') + number +
         "{a1F}   " + title + std::string(68 - title.size(), ' ') + "{a19}{xB2}{xB1}{xB0}";
}

// The source lines after the settings.
std::vector<std::string> Body(const std::string& markdown) {
  // The file name given here shows in the results: text before the first heading goes into a
  // section called "t", after t.md.
  std::vector<std::string> body;
  for (const std::string& l : SplitLines(ConvertMarkdown(markdown, {"t.md"}).text))
    if (!IsSetting(l)) body.push_back(l);
  return body;
}

// One snippet and all the lines it must give, blank ones included, with the settings taken out by
// Body.
struct Case {
  const char* name;
  std::string markdown;
  std::vector<std::string> source;
};

// Unlike std::string(n, c) this repeats whole strings, which the box-drawing characters need,
// being several bytes each in UTF-8. An n of 0 gives an empty string.
std::string Repeated(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// One fixture for all the layout rules. Each INSTANTIATE_TEST_SUITE_P below adds a group of cases
// to it, so a new rule needs a new Case and no new test body. The group's prefix must be unique
// within the fixture.
class Layout : public testing::TestWithParam<Case> {};

TEST_P(Layout, GivesTheSourceLines) {
  EXPECT_EQ(Body(GetParam().markdown), GetParam().source);
}

// GoogleTest wants unique test names of letters, digits and underscores, while the case names are
// phrases with blanks and commas; the index and the phrase go to the shared helper to make one.
std::string CaseName(const testing::TestParamInfo<Case>& p) {
  return test::CaseName(p.index, p.param.name);
}

// 80 columns when joined by single blanks, so even one copy is wider than the 74 that text is
// wrapped at.
const std::string kWords =
    "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";

// Widths count what is shown, not the markup. In "style reopened on the next line" the first line
// shows 71 columns and " wrap" would make 76; its {i} and {/i} are not counted, though they bring
// the source line to 78. The code span moves down whole: the letters before it take 67 columns,
// and with a blank and the span's 9 the line would reach 77.
INSTANTIATE_TEST_SUITE_P(
    Text, Layout,
    testing::Values(
        Case{"wrapped at 74",
             "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod\n"
             "tempor incididunt ut labore.",
             {"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod",
              "tempor incididunt ut labore."}},
        Case{
            "a long word stands alone",
            "see https://example.org/a/very/long/path/that/goes/on/and/on/for/ever/and/ever/x.html "
            "now",
            {"see",
             "https://example.org/a/very/long/path/that/goes/on/and/on/for/ever/and/ever/x.html",
             "now"}},
        Case{"emphasis, strong and code",
             "a *b* **c** `d  e` __f__",
             {"a {i}b{/i} {b}c{/b} `d  e` {b}f{/b}"}},
        Case{"code keeps backquotes that read as Markdown in a saved file",
             "``a`b`` `` `c` `` x`y` **see `z`** <code>h</code>",
             {"``a`b`` `` `c` `` x`y` {b}see `z`{/b} `h`"}},
        Case{"emphasis does not nest",
             "**bold *it* bold** x",
             {"{b}bold{/b} {i}it{/i} {b}bold{/b} x"}},
        Case{"style reopened on the next line",
             "*italic words that go on and on past the end of the line so that they do wrap "
             "round*",
             {"{i}italic words that go on and on past the end of the line so that they do{/i}",
              "{i}wrap round{/i}"}},
        Case{"a code span is never broken",
             "a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h `x y z w`",
             {"a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h", "`x y z w`"}},
        Case{"strikethrough keeps its tildes", "~~gone~~ and ~one~", {"~~gone~~ and ~~one~~"}},
        Case{"hard break", "a  \nb\\\nc", {"a", "b", "c"}},
        Case{"paragraphs a blank apart", "a\n\n\n\nb", {"a", "", "b"}},
        Case{"rule", "a\n\n***\n\nb", {"a", "", Repeated("\u2500", 74), "", "b"}}),
    CaseName);

// Hanging text starts where the item's text starts. The bullet and its indent take 4 columns and
// "one" to "twelve" 62, so " thirteen" would end at 75, one past the limit. Numbers are aligned
// within one list: "9." moves right because "10." follows it, even across a loose item's
// paragraphs. The change from "." to ")" starts a new list, which is aligned by its own widest
// number, 100.
INSTANTIATE_TEST_SUITE_P(
    Lists, Layout,
    testing::Values(
        Case{"bullets two columns a level",
             "- a\n  - b\n    - c\n- d",
             {"  \u2022 a", "    \u2022 b", "      \u2022 c", "  \u2022 d"}},
        Case{"continuation hangs under the text",
             "- " + kWords + " " + kWords,
             {"  \u2022 one two three four five six seven eight nine ten eleven twelve",
              "    thirteen fourteen one two three four five six seven eight nine ten",
              "    eleven twelve thirteen fourteen"}},
        Case{"ordered lists keep their numbers",
             "3. x\n4. y\n\n   more\n",
             {"  3. x", "", "  4. y", "", "     more"}},
        Case{"parenthesis delimiter", "1) x\n2) y", {"  1) x", "  2) y"}},
        Case{"numbers right-aligned, the text hanging under them",
             "9. a\n\n   more\n10. b\n\n98) c\n99) d\n100) e",
             {"   9. a", "", "      more", "", "  10. b", "", "   98) c", "   99) d", "  100) e"}},
        Case{"task items", "- [ ] open\n- [x] done", {"  \u2022 [ ] open", "  \u2022 [x] done"}},
        Case{"loose items a blank apart", "- a\n\n- b", {"  \u2022 a", "", "  \u2022 b"}},
        Case{"list in a numbered item", "1. a\n   - b", {"  1. a", "     \u2022 b"}},
        Case{"a list of links is kept",
             "- [One](#one)\n- [Two](http://t)",
             {"  \u2022 One", "  \u2022 Two[1]", "", "[1] http://t"}}),
    CaseName);

// Bars stop at 20 levels, 40 columns, however deep the quote is: 30 levels of "> " keep their text
// but show only 20 bars. A blank line inside a quote keeps its bar without a trailing blank.
INSTANTIATE_TEST_SUITE_P(Quotes, Layout,
                         testing::Values(Case{"one bar a level",
                                              "> a\n>\n> b\n>\n> > c",
                                              {"\u2502 a", "\u2502", "\u2502 b", "\u2502",
                                               "\u2502 \u2502 c"}},
                                         Case{"a list in a quote", "> - a", {"\u2502   \u2022 a"}},
                                         Case{"no deeper prefix than a line has room for",
                                              Repeated("> ", 30) + "x",
                                              {Repeated("\u2502 ", 20) + "x"}}),
                         CaseName);

// The indent of 4 and 251 columns of code make 255. In the first split case 200 columns of "a "
// and 60 of "b" pass that, so the cut falls at the blank before the b's, and that blank goes; the
// three blanks further on stay, being inside the second piece. In the last case the only blanks
// are the code's own indent, where a cut would leave an empty line, so 2 blanks and 249 x's fill
// the first piece and 51 remain.
INSTANTIATE_TEST_SUITE_P(
    Code, Layout,
    testing::Values(
        Case{"fences dropped, indented 4, tabs expanded",
             "```sh\na\tb\n\n  c  d\n```",
             {"    a       b", "", "      c  d"}},
        Case{"indented code", "text\n\n    x = 1\n", {"text", "", "    x = 1"}},
        Case{"never re-wrapped",
             "```\nfor word in one two three four five six seven eight nine ten eleven twelve\n```",
             {"    for word in one two three four five six seven eight nine ten eleven twelve"}},
        Case{"markup and directives stay text",
             "```\n@title x {b} -C-\n```",
             {"    @title x {{b} -C-"}},
        Case{"code in a list item", "- a\n\n  ```\n  b\n  ```", {"  \u2022 a", "", "        b"}},
        // a line holds 251 columns of code after the indent
        Case{
            "past a line split at its last blank that fits, the blanks dropped",
            "```\n" + Repeated("a ", 100) + Repeated("b", 60) + "   " + Repeated("c", 10) + "\n```",
            {"    " + Repeated("a ", 99) + "a",
             "    " + Repeated("b", 60) + "   " + Repeated("c", 10)}},
        Case{"split where the room ends without a blank, or with one only in the indent",
             "```\n  " + Repeated("x", 300) + "\n```",
             {"      " + Repeated("x", 249), "    " + Repeated("x", 51)}}),
    CaseName);

// A table is tried in steps: as it is, then wrapped to 74 columns, then unwrapped below a note,
// then as a block for each row. The wrapped one has columns of 5 and 66 and three borders, 74 in
// all. The 68 x's in backquotes cannot be broken and need 80, hence the note. Two cells of 130
// pass 255, so each value follows its header's name: on the next line when long, beside it when
// short, as in "h1: b".
INSTANTIATE_TEST_SUITE_P(
    Tables, Layout,
    testing::Values(
        Case{"as it is when it fits",
             "| a | bb |\n|:-|--:|\n| ccc | d |",
             {"\u250C\u2500\u2500\u2500\u2500\u2500\u252C\u2500\u2500\u2500\u2500\u2510",
              "\u2502 {b}a{/b}   \u2502 {b}bb{/b} \u2502",
              "\u255E\u2550\u2550\u2550\u2550\u2550\u256A\u2550\u2550\u2550\u2550\u2561",
              "\u2502 ccc \u2502  d \u2502",
              "\u2514\u2500\u2500\u2500\u2500\u2500\u2534\u2500\u2500\u2500\u2500\u2518"}},
        Case{"centred, and a break in a cell",
             "| x |\n|:-:|\n| a<br>bcd |",
             {"\u250C\u2500\u2500\u2500\u2500\u2500\u2510", "\u2502  {b}x{/b}  \u2502",
              "\u255E\u2550\u2550\u2550\u2550\u2550\u2561", "\u2502  a  \u2502",
              "\u2502 bcd \u2502", "\u2514\u2500\u2500\u2500\u2500\u2500\u2518"}},
        Case{"cells wrapped, every column keeping its longest word",
             "| Key | Meaning |\n|---|---|\n| F1 | Shows the keys in brief, one line each, in a "
             "window that any key closes again later |\n| Q | Quits |",
             {"┌─────┬──────────────────────────────────────────────────────────────────┐",
              "│ {b}Key{/b} │ {b}Meaning{/b}                                                       "
              "   │",
              "╞═════╪══════════════════════════════════════════════════════════════════╡",
              "│ F1  │ Shows the keys in brief, one line each, in a window that any key │",
              "│     │ closes again later                                               │",
              "├─────┼──────────────────────────────────────────────────────────────────┤",
              "│ Q   │ Quits                                                            │",
              "└─────┴──────────────────────────────────────────────────────────────────┘"}},
        Case{"too wide to wrap: unwrapped below a note",
             "| Key | Address |\n|---|---|\n| a | `" + Repeated("x", 68) + "` |",
             {"-C-The table below is wider than the screen: Right or Tab scrolls it.",
              "\u250C\u2500\u2500\u2500\u2500\u2500\u252C" + Repeated("\u2500", 72) + "\u2510",
              "\u2502 {b}Key{/b} \u2502 {b}Address{/b}" + std::string(63, ' ') + " \u2502",
              "\u255E\u2550\u2550\u2550\u2550\u2550\u256A" + Repeated("\u2550", 72) + "\u2561",
              "\u2502 a   \u2502 `" + Repeated("x", 68) + "` \u2502",
              "\u2514\u2500\u2500\u2500\u2500\u2500\u2534" + Repeated("\u2500", 72) + "\u2518"}},
        Case{"past 255 columns: a block a row",
             "| h1 | h2 |\n|---|---|\n| " + Repeated("y", 130) + " | " + Repeated("z", 130) +
                 " |\n| b | c |",
             {"{b}h1{/b}:", Repeated("y", 130), "{b}h2{/b}:", Repeated("z", 130), "",
              "{b}h1{/b}: b", "{b}h2{/b}: c"}}),
    CaseName);

// Footnotes and link targets share one count, in order of first use, whatever the order of the
// definitions. A repeated target gets its first number again, HTML links included. Targets are
// compared with their case, so d.org and D.org get 3 and 4, and an empty target gets no number.
// Links inside a footnote are numbered after those of the text: x.org is 4 though its note is 1.
INSTANTIATE_TEST_SUITE_P(
    Links, Layout,
    testing::Values(
        Case{"numbered, listed at the end",
             "See [the site](http://a.org) and [it](http://a.org).",
             {"See the site[1] and it[1].", "", "[1] http://a.org"}},
        Case{"autolinks stay inline",
             "<http://a.org> www.b.org <me@c.org> [http://d.org](http://d.org)",
             {"http://a.org www.b.org me@c.org http://d.org"}},
        Case{"anchors show their text", "[Usage](#usage)", {"Usage"}},
        Case{"footnotes share the numbering",
             "A[^n] [b](http://b.org/) c[^m].\n\n[^m]: Em.\n[^n]: En, [x](http://x.org/).",
             {"A[1] b[2] c[3].", "", "[1] En, x[4].", "[2] http://b.org/", "[3] Em.",
              "[4] http://x.org/"}},
        Case{"each target keeps its first number",
             "A[^n] [b](http://b.org/) [again](http://b.org/) c[^n] [d](http://d.org/) "
             "[D](http://D.org/) [e](<>) <a href=\"http://b.org/\">html</a>.\n\n"
             "[^n]: See [b](http://b.org/) and [e](http://e.org/).",
             {"A[1] b[2] again[2] c[1] d[3] D[4] e html[2].", "", "[1] See b[2] and e[5].",
              "[2] http://b.org/", "[3] http://d.org/", "[4] http://D.org/", "[5] http://e.org/"}},
        Case{"badges dropped",
             "[![CI](https://github.com/o/r/actions/workflows/ci.yml/badge.svg)](https://"
             "github.com/o/r)"
             " ![v](https://img.shields.io/v.svg)\n\nText",
             {"Text"}},
        Case{"images by their text",
             "Text\n\n![a logo](logo.png) [![](shot.png)](http://s)",
             {"Text", "", "[image: a logo] [image][1]", "", "[1] http://s"}}),
    CaseName);

// Where a linked image stands decides its fate. In the opening block or HTML head it is dropped
// whatever it points to, and its target takes no number. Further on it is kept as its alt text
// with a number, unless the image or the link points at a badge service; either one is enough. The
// first text ends the head, as in "Intro.", after which the link of "Foo" is listed. The blanks
// around a dropped badge collapse to one.
INSTANTIATE_TEST_SUITE_P(
    Badges, Layout,
    testing::Values(
        Case{"any link of images in the opening block",
             "[![Docs](docs.png)](http://d) [![Chat](chat.svg)](http://c)\n\nText",
             {"Text"}},
        Case{"a heading above the opening block",
             "# T\n\n[![Docs](docs.png)](http://d)\n\nText",
             {"@paint 1F {a19}{xB0}{xB1}{xB2}{a1B}  1{a1F}   T" + std::string(67, ' ') +
                  "{a19}{xB2}{xB1}{xB0}",
              "", "Text"}},
        Case{
            "every block of an HTML head",
            "<p align=\"center\"><a href=\"http://d\"><img src=\"docs.png\" alt=\"Docs\"></a></p>\n"
            "<p><a href=\"http://c\"><img src=\"chat.png\" alt=\"Chat\"></a></p>\n\nText",
            {"Text"}},
        Case{"an HTML head of several blocks, a heading among them, below a heading",
             "# T\n\n<div><a href=\"http://d\"><img src=\"d.png\" alt=\"D\"></a></div>\n"
             "<h3>Name</h3>\n\n<p><a href=\"http://c\"><img src=\"c.png\" "
             "alt=\"C\"></a></p>\n\nText",
             {Banner(1, "T"), "", "{u}Name{/u}", "", "Text"}},
        Case{"the HTML head ends at a heading after text, in a file all of HTML",
             "<h1>Tool</h1>\n<p><a href=\"http://d\"><img src=\"d.png\" alt=\"D\"></a> Intro.</p>\n"
             "<h2>Featured</h2>\n<p><a href=\"http://f\"><img src=\"f.png\" alt=\"Foo\"></a></p>",
             {"@section Tool", Banner(1, "Tool"), "", "Intro.", "{pb}", "@section Featured",
              Banner(2, "Featured"), "", "Foo[1]", "", "[1] http://f"}},
        Case{"Markdown badges in the HTML head, as a <div> around them holds them",
             "<div align=\"center\">\n<img src=\"l.png\" alt=\"Logo\">\n\n"
             "[![Chat](chat.svg)](http://c)\n\n</div>\n\nText",
             {"[image: Logo]", "", "Text"}},
        Case{"the HTML head ends at the first Markdown text",
             "<p><a href=\"http://d\"><img src=\"d.png\" alt=\"D\"></a></p>\n\n"
             "Text [![C](c.png)](http://c)\n\n<p><a href=\"http://e\"><img src=\"e.png\" "
             "alt=\"E\"></a></p>",
             {"Text C[1]", "", "E[2]", "", "[1] http://c", "[2] http://e"}},
        Case{"elsewhere by their alt text",
             "Featured:\n\n- [![Foo](foo.png)](http://foo) the foo\n"
             "- [![Bar](b1.png) ![&](b2.png)](http://bar)",
             {"Featured:", "", "  \u2022 Foo[1] the foo", "  \u2022 Bar &[2]", "", "[1] http://foo",
              "[2] http://bar"}},
        Case{"elsewhere when they point at a badge service",
             "Text\n\nBuilt [![CI](https://travis-ci.org/o/r.svg)](https://travis-ci.org/o/r), "
             "[![cov](https://codecov.io/gh/o/r/c.svg)](http://r) and "
             "[![v](https://img.shields.io/v.svg)](http://v)\n"
             "[![x](x.png)](https://github.com/o/r/actions/workflows/ci.yml/badge.svg) too",
             {"Text", "", "Built , and too"}},
        Case{"no blank where a badge was",
             "Text\n\nA\n[![v](https://img.shields.io/v.svg)](http://v)\\\n"
             "[![w](https://img.shields.io/w.svg)](http://w)\\\nB",
             {"Text", "", "A", "B"}}),
    CaseName);

// Only names HTML knows are read as tags, so "<G>lobal" and "<stdio.h>" come through unchanged.
// Block elements end up as paragraphs a blank apart, and a heading inside a <p> still gets its own
// underlined line.
INSTANTIATE_TEST_SUITE_P(
    Html, Layout,
    testing::Values(Case{"comments dropped, br breaks",
                         "a <!-- hidden --> b<br>c <kbd>K</kbd>",
                         {"a b", "c {b}K{/b}"}},
                    Case{"what only looks like a tag is text",
                         "<G>lobal or <L>ocal, <stdio.h>",
                         {"<G>lobal or <L>ocal, <stdio.h>"}},
                    Case{"blocks reduced to text",
                         "<p align=\"center\">\n  Hi &amp; <b>bye</b>\n</p>\n\nx",
                         {"Hi & {b}bye{/b}", "", "x"}},
                    Case{"headings underlined as a Markdown heading is",
                         "<h1 align=\"center\">Tool</h1>\n\n<p>x <h4>Deep</h4></p>",
                         {Banner(1, "Tool"), "", "x", "", "{u}Deep{/u}"}},
                    Case{"details shown, summary bold",
                         "<details>\n<summary>More</summary>\n\nHidden.\n\n</details>",
                         {"{b}More{/b}", "", "Hidden."}},
                    Case{"html images and links",
                         "<p><a href=\"http://h\"><img src=\"https://img.shields.io/b.svg\"></a>"
                         "<img src=\"l.png\" alt=\"Logo\"> <a href=\"http://h\">home</a></p>",
                         {"[image: Logo] home[1]", "", "[1] http://h"}},
                    Case{"scripts and styles hidden",
                         "<div><style>p {}</style>Text<script>x()</script> more</div>",
                         {"Text more"}}),
    CaseName);

// HTML read as a browser reads it gives what Markdown of the same
// structure gives.
INSTANTIATE_TEST_SUITE_P(
    HtmlStructure, Layout,
    testing::Values(
        Case{"a table with a header row, aligned by its cells",
             "<table>\n<thead><tr><th>Key</th><th align=\"right\">Does</th></tr></thead>\n"
             "<tbody><tr><td>F1</td><td>Help</td></tr></tbody>\n</table>",
             {"┌─────┬──────┐", "│ {b}Key{/b} │ {b}Does{/b} │", "╞═════╪══════╡", "│ F1  │ Help │",
              "└─────┴──────┘"}},
        Case{"a table without one, a cell spanning two columns",
             "<table><tr><td>a</td><td>b</td></tr><tr><td colspan=\"2\">wide cell</td></tr>"
             "</table>",
             {"┌───────────┬───┐", "│ a         │ b │", "│ wide cell │   │", "└───────────┴───┘"}},
        Case{"a table without one, past 255 columns",
             "<table><tr><td>" + Repeated("y", 130) + "</td><td>" + Repeated("z", 130) +
                 "</td></tr></table>",
             {"{b}Column 1{/b}:", Repeated("y", 130), "{b}Column 2{/b}:", Repeated("z", 130)}},
        Case{"a table that shows nothing, as one cut by Markdown in it",
             "<table><tr><td>\n\n**cell**\n\n</td></tr></table>",
             {"{b}cell{/b}"}},
        Case{"a numbered list from its start",
             "<ol start=\"3\"><li>three</li><li>four</li></ol>",
             {"  3. three", "  4. four"}},
        Case{"nested lists",
             "<ul><li>a<ul><li>b<ol><li>c</li></ol></li></ul></li><li>d</li></ul>",
             {"  \u2022 a", "    \u2022 b", "      1. c", "  \u2022 d"}},
        Case{"pre as code, its first line break dropped",
             "<pre>\n  x &lt; <b>y</b>\n\tz</pre>",
             {"      x < y", "            z"}},
        Case{"a rule", "a\n\n<hr>", {"a", "", Repeated("\u2500", 74)}},
        Case{"a quote", "<blockquote>q<p>r</blockquote>", {"\u2502 q", "\u2502", "\u2502 r"}},
        Case{"entities, every one HTML has",
             "<p>&lt;a&gt; &amp; &copy; &#169; &eacute; &bogus; &amp</p>",
             {"<a> & © © é &bogus; &"}},
        Case{"unclosed tags closed as a browser closes them",
             "<div><p>one<p>two <b>bold\n\n<ul><li>a<li>b",
             {"one", "", "two {b}bold{/b}", "", "  \u2022 a", "  \u2022 b"}},
        Case{"an element the parser does not know shows what it holds",
             "<picture><source srcset=\"d.png\"><img src=\"l.png\" alt=\"Logo\"></picture>\n\n"
             "<dialog open>Hi</dialog>",
             {"[image: Logo]", "", "Hi"}},
        Case{"what names no element is text, in a block too",
             "<div>\n<foo bar=\"1\">x</foo> <G>lobal\n</div>",
             {"<foo bar=\"1\">x</foo> <G>lobal"}},
        Case{"Markdown between the tags of a block",
             "<div align=\"center\">\n\n**Bold** text\n\n</div>",
             {"{b}Bold{/b} text"}},
        Case{
            "inline HTML in a paragraph",
            "x <b>b</b> <a href=\"http://x\">x <i>y</i></a> <img src=\"i.png\" alt=\"I\"> "
            "<kbd>Ctrl</kbd> <u>u</u> <s>s</s>",
            {"x {b}b{/b} x {i}y{/i}[1] [image: I] {b}Ctrl{/b} {u}u{/u} ~~s~~", "", "[1] http://x"}},
        Case{"inline HTML around Markdown read tag by tag",
             "<b>**x** y</b> <a href=\"http://x\">*x*</a>",
             {"{b}x y{/b} {i}x{/i}[1]", "", "[1] http://x"}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Characters, Layout,
    testing::Values(
        Case{"the builder maps typographic ones", "a — b … “c”", {"a — b … “c”"}},
        Case{"emoji without a stand-in dropped", "ok 🎉 done 👍🏽", {"ok done"}},
        Case{"ticks and crosses", "✓ ✔ ✅ ☑ ✔️ | ✗ ✘ ❌", {"√ √ √ √ √ | x x x"}},
        Case{"stars and arrows", "★ a ➜ b → c", {"* a -> b -> c"}},
        Case{"the glyphs of the format's bytes", "♥ ♦ ♣ ♠ ♪ ○", {"<3 <> + ^ # o"}},
        Case{"stand-ins in code and tables too",
             "```\n✅ ok ❌\n```\n\n| a | b |\n|---|---|\n| ✅ | ❌ |",
             {"    √ ok x", "", "┌───┬───┐", "│ {b}a{/b} │ {b}b{/b} │", "╞═══╪═══╡", "│ √ │ x │",
              "└───┴───┘"}},
        Case{"code glyphs take a stand-in", "► play ◄ ▲ up", {"> play < ^ up"}},
        Case{"no form is a question mark", "\u2260\u2030 text", {"?? text"}},
        Case{"control characters too",
             "a\x01"
             "b",
             {"a?b"}}),
    CaseName);

// Text that looks like the format's own syntax is escaped in one of two ways. A leading "@" and
// any "{" are doubled. A line start that would mean screen-only or program gets an empty {b}{/b}
// before it, so that the line no longer begins with those characters; a line that already starts
// with a style, as "**-C-**" does, needs none. "[x]" in lower case is plain text and gets no
// guard. In code page 437 U+2190 is the byte 1B, an escape.
INSTANTIATE_TEST_SUITE_P(
    Safety, Layout,
    testing::Values(Case{"no directive", "@title Mine\n\n@@x", {"@@title Mine", "", "@@@x"}},
                    Case{"no markup", "{b} {x41} {{", {"{{b} {{x41} {{{{"}},
                    Case{"no screen-only or program line",
                         "-C-x\n\n[X -P y:date]z\n\n[x] fine",
                         {"{b}{/b}-C-x", "", "{b}{/b}[X -P y:date]z", "", "[x] fine"}},
                    Case{"not by a look-alike either",
                         "\u2010C\u2010x\n\n\u23A1X y]z\n\n\u2190 back",
                         {"{b}{/b}\u2010C\u2010x", "", "{b}{/b}\u23A1X y]z", "",
                          "{b}{/b}\u2190 back"}},
                    Case{"styled starts are safe", "**-C-** x", {"{b}-C-{/b} x"}}),
    CaseName);

}  // namespace
}  // namespace tome

namespace tome {
namespace {

// The whole source with the settings kept, for tests that look at titles or at the order of the
// first lines. The name matters: it gives the title when no heading does.
std::vector<std::string> Source(const std::string& markdown, const std::string& name = "t.md") {
  return SplitLines(ConvertMarkdown(markdown, {name}).text);
}

// Pins the complete output, so a change in the order of the settings shows here first. The image
// stands above the H1 in the file but moves below the first section's banner, as text cannot come
// before a section. {pb} separates sections and is not put before the first. Levels 3 and 4 look
// alike, both underlined, and only the base name of the path is shown.
TEST(MarkdownSections, OneH1TitlesTheFileAndItsFirstSection) {
  EXPECT_EQ(Source("![logo](l.png)\n\n# Tool\n\nIntro.\n\n## Install\n\nRun.\n\n### Deps\n\n"
                   "#### Deeper\n\n## Use\n",
                   "docs/README.md"),
            (std::vector<std::string>{"@# Made from README.md by tome-build",
                                      "@title Tool",
                                      "@margin 2",
                                      "@heading Tool",
                                      "@heading Choose a section and press Enter",
                                      "@info Tool",
                                      "@info Made from README.md by tome-build",
                                      "@section Tool",
                                      Banner(1, "Tool"),
                                      "",
                                      "[image: logo]",
                                      "",
                                      "Intro.",
                                      "{pb}",
                                      "@section Install",
                                      Banner(2, "Install"),
                                      "",
                                      "Run.",
                                      "",
                                      "{u}Deps{/u}",
                                      "",
                                      "{u}Deeper{/u}",
                                      "{pb}",
                                      "@section Use",
                                      Banner(3, "Use")}));
}

// The sections are the H1s when there are several, otherwise the highest level that divides the
// file. Link numbers start again after each list of addresses, so a.org is 1 in one section and 2
// in the next. In the last case the menu title takes 34 columns and "..." for 37, since " fit"
// would make 41 of 40. The banner stops at 60, as " section," would make 69 of 68, and the full
// heading is then repeated below it.
INSTANTIATE_TEST_SUITE_P(
    Headings, Layout,
    testing::Values(
        Case{"several H1 are the sections",
             "# One\n\na\n\n## Sub\n\n# Two\n",
             {"@section One", Banner(1, "One"), "", "a", "", "{u}Sub{/u}", "{pb}", "@section Two",
              Banner(2, "Two")}},
        Case{"else the top level, what comes first titled by the file",
             "pre\n\n### A\n\n#### a\n\n### B\n",
             {"@section t", Banner(1, "t"), "", "pre", "{pb}", "@section A", Banner(2, "A"), "",
              "{u}a{/u}", "{pb}", "@section B", Banner(3, "B")}},
        Case{"one section needs no menu", "# Only\n\ntext\n", {Banner(1, "Only"), "", "text"}},
        Case{"no headings, no banner", "just text\n", {"just text"}},
        Case{
            "links listed at the end of their section",
            "# T\n\n[a](http://a.org)\n\n## S\n\n[b](http://b.org) [a](http://a.org)\n",
            {"@section T", Banner(1, "T"), "", "a[1]", "", "[1] http://a.org", "{pb}", "@section S",
             Banner(2, "S"), "", "b[1] a[2]", "", "[1] http://b.org", "[2] http://a.org"}},
        Case{"links listed before the next heading of any level",
             "# T\n\n## S\n\n[a](http://a.org)\n\n### Sub\n\n[b](http://b.org)[^n]\n\n"
             "#### Deeper\n\n## U\n\n[^n]: Note.\n",
             {"@section T",
              Banner(1, "T"),
              "{pb}",
              "@section S",
              Banner(2, "S"),
              "",
              "a[1]",
              "",
              "[1] http://a.org",
              "",
              "{u}Sub{/u}",
              "",
              "b[1][2]",
              "",
              "[1] http://b.org",
              "[2] Note.",
              "",
              "{u}Deeper{/u}",
              "{pb}",
              "@section U",
              Banner(3, "U")}},
        Case{"no-break blanks at a heading's ends left out of its titles",
             "# T\n\n## &nbsp;Install &nbsp;&nbsp; \xF0\x9F\x9A\x80\n",
             {"@section T", Banner(1, "T"), "{pb}", "@section Install", Banner(2, "Install")}},
        Case{"a code span's backquotes in the banner, not in the menu",
             "# T\n\n## Use `x`\n",
             {"@section T", Banner(1, "T"), "{pb}", "@section Use x", Banner(2, "Use `x`")}},
        Case{"links in a section heading numbered in its banner",
             "# Log\n\n## [1.2](http://x.org/1.2) (May)[^n]\n\n[^n]: Note.\n",
             {"@section Log", Banner(1, "Log"), "{pb}", "@section 1.2 (May)",
              Banner(2, "1.2[1] (May)[2]"), "", "[1] http://x.org/1.2", "[2] Note."}},
        Case{"HTML headings, a link in one",
             "# T\n\n<h2>See <a href=\"http://x.org\">x</a></h2>\n\ntext\n\n<h3>Sub</h3>\n",
             {"@section T", Banner(1, "T"), "{pb}", "@section See x", Banner(2, "See x[1]"), "",
              "text", "", "[1] http://x.org", "", "{u}Sub{/u}"}},
        Case{"a centred README head",
             "<p align=\"center\"><a href=\"http://d\"><img src=\"docs.png\" "
             "alt=\"Docs\"></a>\n<img src=\"logo.png\" alt=\"Logo\">"
             "<h1>Name</h1></p>\n\nIntro.\n\n## Use\n",
             {"@section Name", Banner(1, "Name"), "", "[image: Logo]", "", "Intro.", "{pb}",
              "@section Use", Banner(2, "Use")}},
        Case{
            "titles cut at a word",
            "# T\n\n## A heading that is much too long to fit in the banner of a section, "
            "it goes on\n\n## Next\n",
            {"@section T", Banner(1, "T"), "{pb}", "@section A heading that is much too long to...",
             Banner(2, "A heading that is much too long to fit in the banner of a..."), "",
             "{u}A heading that is much too long to fit in the banner of a section, it "
             "goes{/u}",
             "{u}on{/u}", "{pb}", "@section Next", Banner(3, "Next")}}),
    CaseName);

// A list is dropped as a table of contents when it comes before at least three headings of the
// file that it links to; with two it is kept as ordinary steps. Under a contents heading it goes
// wherever it stands, and the heading goes with it unless it has other text, as "See below." is. A
// label line is dropped only when it is nothing but such a name. Anchors follow the usual slugs:
// punctuation is left out, and a second "Use it" is #use-it-1.
INSTANTIATE_TEST_SUITE_P(
    Contents, Layout,
    testing::Values(
        Case{"before the headings it links to, dropped",
             "text\n\n- [One](#one)\n- [Two](#two)\n  - [Sub](#sub)\n\nmore\n\n"
             "# One\n\n# Two\n\n## Sub\n",
             {"@section t", Banner(1, "t"), "", "text", "", "more", "{pb}", "@section One",
              Banner(2, "One"), "{pb}", "@section Two", Banner(3, "Two"), "", "{u}Sub{/u}"}},
        Case{"two linked headings are a list of steps",
             "# A\n\n1. [B](#b)\n2. [C](#c)\n\n# B\n\n# C\n",
             {"@section A", Banner(1, "A"), "", "  1. B", "  2. C", "{pb}", "@section B",
              Banner(2, "B"), "{pb}", "@section C", Banner(3, "C")}},
        Case{"after the headings it links to, kept",
             "# A\n\n# B\n\n# C\n\n- [A](#a)\n- [B](#b)\n- [C](#c)\n",
             {"@section A", Banner(1, "A"), "{pb}", "@section B", Banner(2, "B"), "{pb}",
              "@section C", Banner(3, "C"), "", "  \u2022 A", "  \u2022 B", "  \u2022 C"}},
        Case{"anchors to no heading of the file, kept",
             "- [x](#x)\n- [y](#y)\n- [z](#z)\n",
             {"  \u2022 x", "  \u2022 y", "  \u2022 z"}},
        Case{"under a contents heading, dropped with it",
             "# A\n\n# B\n\n# C\n\n## Table of Contents:\n\n"
             "- [A](#a)\n- [B](#b)\n- [C](#c)\n",
             {"@section A", Banner(1, "A"), "{pb}", "@section B", Banner(2, "B"), "{pb}",
              "@section C", Banner(3, "C")}},
        Case{
            "the line that labels it, dropped with it",
            "# Tool\n\n<details><summary>Table of Contents</summary>\n<ul><li><a "
            "href=\"#a\">A</a></li><li><a href=\"#b\">B</a></li><li><a "
            "href=\"#c\">C</a></li></ul>\n</details>\n\nIntro.\n\n**Contents:**\n\n"
            "- [A](#a)\n- [B](#b)\n- [C](#c)\n\n## A\n\n## B\n\n## C\n",
            {"@section Tool", Banner(1, "Tool"), "", "Intro.", "{pb}", "@section A", Banner(2, "A"),
             "{pb}", "@section B", Banner(3, "B"), "{pb}", "@section C", Banner(4, "C")}},
        Case{"a label that is more than the name stays",
             "**Contents of the box**\n\n- [A](#a)\n- [B](#b)\n- [C](#c)\n\n# A\n\n# "
             "B\n\n# C\n",
             {"@section t", Banner(1, "t"), "", "{b}Contents of the box{/b}", "{pb}", "@section A",
              Banner(2, "A"), "{pb}", "@section B", Banner(3, "B"), "{pb}", "@section C",
              Banner(4, "C")}},
        Case{"a contents heading with more under it stays",
             "# Tool\n\n## TOC\n\nSee below.\n\n- [Use it](#use-it)\n"
             "- [Why, not how?](#why-not-how)\n- [Use it](#use-it-1)\n\n"
             "## Use it\n\n## Why, not how?\n\n## Use it\n",
             {"@section Tool", Banner(1, "Tool"), "{pb}", "@section TOC", Banner(2, "TOC"), "",
              "See below.", "{pb}", "@section Use it", Banner(3, "Use it"), "{pb}",
              "@section Why, not how?", Banner(4, "Why, not how?"), "{pb}", "@section Use it",
              Banner(5, "Use it")}}),
    CaseName);

// The manual's title and the first menu entry are checked apart because they can differ: text
// before the first heading makes a section named after the file, while the title still comes from
// the heading.
struct TitleCase {
  const char* name;
  std::string markdown;
  std::string title;         // the manual's
  // Empty when the source must have no "@section" line at all.
  std::string firstSection;  // the menu's first entry, when there is a menu
  // The last member, with a default, so that only a case about the file name has to give one.
  std::string file = "docs/README.md";
};

class Titles : public testing::TestWithParam<TitleCase> {};

// Runs on the full source, as Body would take out the "@title" line that is checked here.
TEST_P(Titles, ComeFromTheFirstHeadingOfAnyForm) {
  const std::vector<std::string> s = Source(GetParam().markdown, GetParam().file);
  // The title is read from index 1, after the "@# Made from" comment line, so there must be at
  // least two lines.
  ASSERT_GT(s.size(), 1u);
  EXPECT_EQ(s[1], "@title " + GetParam().title);
  const auto section = std::find_if(
      s.begin(), s.end(), [](const std::string& l) { return l.rfind("@section ", 0) == 0; });
  // Cuts off the 9 characters of "@section ". Without such a line the result is empty, which
  // matches an empty firstSection.
  EXPECT_EQ(section == s.end() ? "" : section->substr(9), GetParam().firstSection);
}

// An HTML heading counts like a Markdown one, also for the text above the first Markdown heading.
// An image in a heading gives its alt text with entities decoded. A heading without text is passed
// over in the search, so "Real" wins over the empty "###". A file name is written in Latin letters
// like any other text.
INSTANTIATE_TEST_SUITE_P(
    Headings, Titles,
    testing::Values(
        TitleCase{"an HTML heading, which titles what comes before the first heading",
                  "<h1 align=\"center\">My <b>Tool</b></h1>\n\nIntro.\n\n## Install\n\n## Use\n",
                  "My Tool", "My Tool"},
        TitleCase{"an HTML heading's image",
                  "<h1><img src=\"l.png\" alt=\"Logo &amp; Co\"></h1>\n\ntext\n", "Logo & Co", ""},
        TitleCase{"an HTML heading after the first heading is a heading like it",
                  "# Real\n\n<h1>Later</h1>\n", "Real", "Real"},
        TitleCase{"a heading made of an image",
                  "# [![Tool](logo.png)](http://t.org)\n\n## A\n\n## B\n", "Tool", "Tool"},
        TitleCase{"the first heading of a deeper level, a section of its own",
                  "pre\n\n## Usage\n\ntext\n\n## More\n", "Usage", "README"},
        TitleCase{"the first of two H1", "# One\n\n# Two\n", "One", "One"},
        TitleCase{"the first heading that has text", "pre\n\n###\n\n## Real\n\n## More\n", "Real",
                  "README"},
        TitleCase{"no heading, the file name", "text\n", "README", ""},
        TitleCase{"the file name in Latin letters, as the text", "text\n", "Privet", "",
                  "docs/\u041F\u0440\u0438\u0432\u0435\u0442.md"}),
    [](const testing::TestParamInfo<TitleCase>& p) {
      return test::CaseName(p.index, p.param.name);
    });

// The same heading is cut to a different length in each place it is shown, and broken over two
// lines in the menu screen's heading, where nothing is lost.
TEST(MarkdownSections, TheTitleIsCutAtAWord) {
  const std::vector<std::string> s =
      Source("# A title that is far too long for the title bar of the reader\n\n## x\n");
  // 23 columns of words and "..." make 26; " long" would bring it to 31.
  EXPECT_EQ(s[1], "@title A title that is far too...");
  EXPECT_EQ(s[3], "@heading A title that is far too long for the");
  EXPECT_EQ(s[4], "@heading title bar of the reader");
  // At index 9 instead of the 7 of a short title, as the long one takes two more settings lines.
  // With the manual's title cut to 26 columns the section has 31 left, which "A title that is far
  // too long..." fills exactly.
  EXPECT_EQ(s[9], "@section A title that is far too long...");
}

// A manual title and a section heading that compete for the width of the same title bar.
struct RoomCase {
  const char* name;
  std::string title, section;
  std::string shown;  // the section's title in the menu and the title bar
};

class SectionTitleRoom : public testing::TestWithParam<RoomCase> {};

// The title bar sets a section title after the manual's and before the key
// hints: a longer manual title leaves a section title less room.
TEST_P(SectionTitleRoom, LeavesTheKeyHintsClear) {
  const RoomCase& c = GetParam();
  // The H1 makes a section of its own, so the one under test is the second of three.
  const std::string markdown = "# " + c.title + "\n\n## " + c.section + "\n\n## Other\n";
  std::vector<std::string> sections;
  for (const std::string& l : Source(markdown))
    if (l.rfind("@section ", 0) == 0) sections.push_back(l.substr(9));
  // Checked before sections[1] is read.
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[1], c.shown);
  // The builder measures titles for itself and warns when one runs into the key hints. Building
  // the same Markdown shows that the converter's idea of the room agrees with the builder's.
  for (const Diagnostic& d : BuildMarkdown(markdown, {"t.md"}).build.warnings)
    EXPECT_EQ(d.message.find("key hints"), std::string::npos) << d.message;
}

// The two titles share 57 columns, and a section never gets more than the menu's 40: 20 leaves 37,
// 30 leaves 27, and 9 counts as 10 and would leave 47, so 40 holds. "Management of several Python
// versions..." is exactly 40 columns. In the last case the section is 38 columns for a room of 37,
// and its only blank is after "a", which leaves "a...".
INSTANTIATE_TEST_SUITE_P(
    Titles, SectionTitleRoom,
    testing::Values(
        RoomCase{"a short manual title leaves the menu's 40", "T",
                 "Management of several Python versions with pyenv",
                 "Management of several Python versions..."},
        RoomCase{"one of 30 leaves 27", Repeated("m", 30),
                 "Management of several Python versions with pyenv", "Management of several..."},
        RoomCase{"one of 9 leaves 40, as the bar moves no title shorter than 10", Repeated("m", 9),
                 Repeated("s", 40), Repeated("s", 40)},
        RoomCase{"one of 20 leaves 37", Repeated("m", 20), Repeated("s", 37), Repeated("s", 37)},
        RoomCase{"a title one past the room is cut", Repeated("m", 20), "a " + Repeated("s", 36),
                 "a..."}),
    [](const testing::TestParamInfo<RoomCase>& p) {
      return test::CaseName(p.index, p.param.name);
    });

// The H1 and 59 H2s make 60 sections for 56 menu entries. The four too many are taken up by the
// first four entries, which hold two sections each: 4 * 2 + 52 = 60.
TEST(MarkdownSections, MoreThanTheMenuHoldsAreGroupedAndNoneIsLost) {
  std::string markdown = "# Doc\n";
  // Only H6 has a link. It shares an entry with H7, which is what the last check needs.
  for (int i = 1; i <= 59; ++i)
    markdown +=
        "\n## H" + std::to_string(i) + "\n\n" + (i == 6 ? "[l](http://l.org)" : "text") + "\n";
  const std::vector<std::string> source = Source(markdown);
  // Menu entries and banners are gathered separately because grouping lowers the count of the
  // first but not of the second.
  std::vector<std::string> sections, banners;
  for (const std::string& l : source) {
    if (l.rfind("@section ", 0) == 0) sections.push_back(l.substr(9));
    if (l.rfind("@paint ", 0) == 0) banners.push_back(l);
  }
  ASSERT_EQ(sections.size(), 56u);
  // The first and last of the paired entries, then the first and last of the single ones; the
  // grouping starts at the top of the file.
  EXPECT_EQ(sections[0], "Doc, H1");
  EXPECT_EQ(sections[3], "H6, H7");
  EXPECT_EQ(sections[4], "H8");
  EXPECT_EQ(sections[55], "H59");
  // Every section keeps a banner of its own, whether or not it has a menu entry to itself.
  ASSERT_EQ(banners.size(), 60u);
  // A banner carries the number of its menu entry, not of its section: "Doc" and "H1" both show 1,
  // and the 60th banner shows 56.
  EXPECT_EQ(banners[1], Banner(1, "H1"));
  EXPECT_EQ(banners[59], Banner(56, "H59"));
  // a banner that shares its menu entry still ends the addresses above it
  const auto h7 = std::find(source.begin(), source.end(), Banner(4, "H7"));
  // Must hold before stepping back from h7, since the four lines above it are read next.
  ASSERT_NE(h7, source.end());
  EXPECT_EQ(std::vector<std::string>(h7 - 4, h7),
            (std::vector<std::string>{"l[1]", "", "[1] http://l.org", ""}));
}

// A series of headings that follow one pattern, and the titles its first groups must get.
struct GroupCase {
  const char* name;
  // A plain function pointer, so the lambdas given below must not capture anything.
  std::string (*heading)(int i);    // of section i, from 0
  // Two are enough to show the pattern; the test compares only as many entries as are given here.
  std::vector<std::string> titles;  // of the first menu entries
};

class GroupTitles : public testing::TestWithParam<GroupCase> {};

// 112 sections share the 56 menu entries two by two, and a menu of three
// columns shows 22 characters of each title.
TEST_P(GroupTitles, KeepWhatTellsTheGroupsApart) {
  // Headings of level 1 alone, so each is a section and no title for the whole file takes an
  // entry.
  std::string markdown;
  for (int i = 0; i < 112; ++i) markdown += "# " + GetParam().heading(i) + "\n\n";
  std::vector<std::string> sections;
  for (const std::string& l : Source(markdown))
    if (l.rfind("@section ", 0) == 0) sections.push_back(l.substr(9));
  // Checks the count before the list is cut down, since resize would otherwise hide a wrong number
  // of entries.
  ASSERT_EQ(sections.size(), 56u);
  sections.resize(GetParam().titles.size());
  EXPECT_EQ(sections, GetParam().titles);
}

// Pads to two digits, for n from 0 to 99, so that months, days and years keep a fixed width.
std::string Two(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// The fullest form that fits 22 characters wins. "Step 0, Step 1" needs 14 and is simply joined.
// Two full version titles would need 28, so the shared word is written once, and "Version 1.0.0 to
// 1.1.0" is exactly 22. With " to " the two dates of different years would need 24, while ".."
// brings them to 22. When the rest of the titles is too long, only the words where they part are
// kept.
INSTANTIATE_TEST_SUITE_P(
    Sections, GroupTitles,
    testing::Values(GroupCase{"joined when they fit",
                              [](int i) { return "Step " + std::to_string(i); },
                              {"Step 0, Step 1", "Step 2, Step 3"}},
                    GroupCase{"the words they share once",
                              [](int i) { return "Version 1." + std::to_string(i) + ".0"; },
                              {"Version 1.0.0 to 1.1.0", "Version 1.2.0 to 1.3.0"}},
                    GroupCase{"the year of a date once",
                              [](int i) {
                                // Counts back from 2016-12-28, 20 days to a month. For i up to 111
                                // the month stays at 07 or later and the day at 09 or later, so
                                // all 112 headings are different and well formed.
                                return "2016-" + Two(12 - i / 20) + "-" + Two(28 - i % 20) +
                                       ", Version 4." + std::to_string(112 - i) +
                                       ".0 'Argon' (LTS), @someone";
                              },
                              {"2016-12-28 to 12-27", "2016-12-26 to 12-25"}},
                    GroupCase{"two dots between when \" to \" leaves too little room",
                              [](int i) {
                                // Each pair runs from the last day of one year to the first day of
                                // the year before: i of 0 and 1 give 2099-12-31 and 2098-01-01.
                                // The year is never common to a pair, so it cannot be written just
                                // once.
                                return "20" + Two(99 - i / 2 - i % 2) +
                                       (i % 2 ? "-01-01" : "-12-31") + " release";
                              },
                              {"2099-12-31..2098-01-01", "2098-12-31..2097-01-01"}},
                    GroupCase{"else the word where they part, after those they share",
                              [](int i) { return "Version 1." + std::to_string(i) + ".0 (LTS)"; },
                              {"Version 1.0.0 to 1.1.0", "Version 1.2.0 to 1.3.0"}},
                    GroupCase{"the word where they part, none shared",
                              [](int i) {
                                return std::string(i % 2 ? "Using it" : "Installing") + " on " +
                                       Two(i);
                              },
                              {"Installing to Using", "Installing to Using"}}),
    [](const testing::TestParamInfo<GroupCase>& p) {
      return test::CaseName(p.index, p.param.name);
    });

}  // namespace
}  // namespace tome

namespace tome {
namespace {

// 300 columns, past the 251 a code line holds, so it is split and told. The code itself is the
// second line of this snippet.
const std::string kLongCode = "```\n" + std::string(300, 'x') + "\n```\n";

TEST(MarkdownReport, NamesTheMarkdownLineOfWhatItChanged) {
  const std::string markdown =
      "ok\n\n\u2260 and \u2030\n\n" + kLongCode + "\n" + std::string(260, 'y') + "\n";
  ConvertedSource s = ConvertMarkdown(markdown, {"t.md"});
  EXPECT_EQ(Told(s.warnings),
            "t.md:3: warning: no code page 437 form, shown as '?': U+2260 U+2030\n"
            "t.md:6: warning: a code line of 300 columns is split: a line holds 251 here\n"
            "t.md:9: warning: a word of 260 columns is split: a line holds 253 here\n");
  EXPECT_TRUE(s.errors.empty());
  // Strict turns the missing characters into an error but leaves both splits as warnings, since a
  // split loses no text.
  ConvertedSource strict = ConvertMarkdown(markdown, {"t.md", true});
  EXPECT_EQ(Told(strict.errors), "t.md:3: no code page 437 form: U+2260 U+2030\n");
  EXPECT_EQ(strict.warnings.size(), 2u);
}

TEST(MarkdownReport, NamesTheLineOfEachCharacterLeftOut) {
  const std::string markdown =
      "a \u2705\n\nb \U0001F389 c \U0001F44D\n\n```\n\U0001F44D\U0001F3FD\n```\n";
  EXPECT_EQ(Told(ConvertMarkdown(markdown, {"t.md"}).warnings),
            "t.md:3: warning: no code page 437 form nor stand-in, left out: U+1F389 U+1F44D\n"
            "t.md:6: warning: no code page 437 form nor stand-in, left out: U+1F44D\n");
  // Leaving out an emoji is not an error even when strict, unlike a character shown as "?".
  EXPECT_TRUE(ConvertMarkdown(markdown, {"t.md", true}).errors.empty());
}

TEST(MarkdownReport, MappedCharactersAreCountedWhereverTheyAreMapped) {
  ConvertedBuild b = BuildMarkdown("a \u2014 b \U0001F389 \u25BA x\n", {"t.md"});
  EXPECT_TRUE(b.build.errors.empty()) << Told(b.build.errors);
  EXPECT_EQ(b.build.figures.mappedChars, 3u);
}

// Each paragraph takes three Markdown lines but only two in the manual, the last only one: 2 *
// 50100 - 1 = 100199, which is 200 over 99999. The limit is passed after paragraph 50000, so the
// error names the line where the next one starts, 3 * 50000 + 1 = 150001.
TEST(MarkdownReport, LimitsAreToldAtTheMarkdownLineThatCrossesThem) {
  std::string lines;
  for (int i = 0; i < 50100; ++i) lines += "a\n\n\n";
  EXPECT_EQ(Told(BuildMarkdown(lines, {"t.md"}).build.errors),
            "t.md:150001: more than 99999 lines (menu-screen lines included): 100199 in all, 200 "
            "over\n");
}

// Nesting far past what a screen shows is flattened, not walked deeply.
TEST(MarkdownReport, DeepNestingKeepsItsText) {
  // Quotes, emphasis and lists in Markdown, then HTML blocks, lists, tables and inline tags,
  // because each kind nests in its own way. A walk that recursed once a level could run out of
  // stack at these depths.
  for (const std::string& markdown :
       {Repeated("> ", 100000) + "deep", Repeated("*", 100000) + "deep" + Repeated("*", 100000),
        Repeated("- ", 50000) + "deep", Repeated("<div>", 100000) + "deep",
        Repeated("<ul><li>", 50000) + "deep", Repeated("<table><tr><td>", 50000) + "deep",
        "x " + Repeated("<b><i>", 50000) + "deep"}) {
    // Only that the text survives is checked, not its layout. The failure message is cut to 200
    // bytes, as the output may be very long.
    const std::string text = ConvertMarkdown(markdown, {"t.md"}).text;
    EXPECT_NE(text.find("deep"), std::string::npos) << text.substr(0, 200);
  }
}

}  // namespace
}  // namespace tome
