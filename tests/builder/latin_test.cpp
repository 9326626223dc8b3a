// Letters that code page 437 lacks, in a Markdown file: Latin ones by their
// plain letters, other scripts written in Latin letters, each as the built
// manual stores it, and what the conversion tells of them.
#include <gtest/gtest.h>

#include "blocks_support.h"
#include "builder/markdown/markdown.h"
#include "builder/parse.h"
#include "support/case_name.h"

namespace tome {
namespace {

using test::Told;

// The stored bytes of the text lines a Markdown file gives.
std::vector<std::string> Stored(const std::string& markdown) {
  const ConvertedSource s = ConvertMarkdown(markdown, {"t.md"});
  const ParseResult r = ParseManual(s.text);
  EXPECT_TRUE(r.errors.empty()) << s.text;
  std::vector<std::string> lines;
  for (const ManualLine& l : r.manual.lines) lines.push_back(l.bytes);
  return lines;
}

struct LetterCase {
  const char* name;
  std::string markdown;
  std::string stored;  // code page 437
};

class Letters : public testing::TestWithParam<LetterCase> {};

TEST_P(Letters, AreStoredReadable) {
  EXPECT_EQ(Stored(GetParam().markdown), std::vector<std::string>{GetParam().stored});
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, Letters,
    testing::Values(LetterCase{"Latin letters by their base letter, code page 437 ones kept",
                               "č ć ș ğ ő ű ž Dvořák", "c c s g o u z Dvor\xA0k"},
                    LetterCase{"Latin letters that do not decompose", "ı ł đ ħ ŧ ĳ œ ŋ ß æ",
                               "i l d h t ij oe n \xE1 \x91"},
                    LetterCase{"a letter and its combining accent composed",
                               "e\u0301te\u0301 c\u030C", "\x82t\x82 c"},
                    LetterCase{"Cyrillic", "Григорій Сковорода", "Grigorij Skovoroda"},
                    LetterCase{"Greek words whole, a lone letter code page 437 has kept",
                               "Σωκράτης, π", "Sokrates, \xE3"},
                    LetterCase{"Hebrew", "שלום", "slwm"}, LetterCase{"Arabic", "مرحبا", "mrhba"},
                    LetterCase{"Han by its words", "中文", "zhong wen"},
                    LetterCase{"kana", "カタカナ ひらがな", "katakana hiragana"},
                    LetterCase{
                        "a mixed line: stand-ins, emoji and what has no form keep their rules",
                        "Київ ✓ 中文 ≠ 🎉 ok", "Kiiv \xFB zhong wen ? ok"},
                    LetterCase{"in emphasis and code", "*Рух* `код`", "\x10Ruh\x11 `kod`"},
                    LetterCase{"in a code block", "```\nкод = 1\n```", "    kod = 1"}),
    [](const testing::TestParamInfo<LetterCase>& p) {
      return test::CaseName(p.index, p.param.name);
    });

// A Han character becomes a syllable of several letters: the columns are
// measured on what is written.
TEST(LatinLetters, TableColumnsFitTheirLatinLetters) {
  const std::string markdown = "| Имя | 名前 |\n|---|---|\n| Сковорода | 中文字 |\n";
  std::vector<std::string> source = test::SplitLines(ConvertMarkdown(markdown, {"t.md"}).text);
  source.erase(source.begin(), source.end() - 5);
  EXPECT_EQ(source,
            (std::vector<std::string>{
                "┌───────────┬──────────────┐", "│ {b}Ima{/b}       │ {b}ming qian{/b}    │",
                "╞═══════════╪══════════════╡", "│ Skovoroda │ zhong wen zi │",
                "└───────────┴──────────────┘"}));
}

// A heading is read again for the title, the menu and the banner; it is
// still told once.
TEST(LatinLetters, AreToldOnceALineAndRefusedWhenStrict) {
  const std::string markdown = "# Рух\n\nок, 中文 і ой\n\nok\n\nΣωα ≠\n";
  const ConvertedSource s = ConvertMarkdown(markdown, {"t.md"});
  EXPECT_EQ(
      Told(s.warnings),
      "t.md:1: warning: no code page 437 form, written in Latin letters: U+0420 U+0443 "
      "U+0445\n"
      "t.md:3: warning: no code page 437 form, written in Latin letters: U+043E U+043A "
      "U+4E2D U+6587 U+0456 U+043E U+0439\n"
      "t.md:7: warning: no code page 437 form, shown as '?': U+2260\n"
      "t.md:7: warning: no code page 437 form, written in Latin letters: U+03A3 U+03C9 U+03B1\n");
  EXPECT_TRUE(s.errors.empty());
  EXPECT_EQ(s.mappedChars, 13u);

  const ConvertedSource strict = ConvertMarkdown(markdown, {"t.md", true});
  EXPECT_EQ(Told(strict.errors),
            "t.md:1: no code page 437 form: U+0420 U+0443 U+0445\n"
            "t.md:3: no code page 437 form: U+043E U+043A U+4E2D U+6587 U+0456 U+043E U+0439\n"
            "t.md:7: no code page 437 form: U+03C9 U+2260\n");
  EXPECT_TRUE(strict.warnings.empty());
}

}  // namespace
}  // namespace tome
