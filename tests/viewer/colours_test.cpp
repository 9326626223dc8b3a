// Colour schemes: the table, the start-up choice with its argument, the
// monochrome display and the mark colour. (Alt-C: app/scheme_key_test.cpp.)
#include <gtest/gtest.h>

#include "console/terminal_paint.h"
#include "support/case_name.h"
#include "support/doc_support.h"
#include "support/scheme_support.h"
#include "viewer/colours.h"
#include "viewer/modal.h"

namespace tome::test {
namespace {

// Follows a scheme number from the command line or the document header to the attributes the
// reader draws with. The argument tests call the parser alone; the others go through StartWith,
// which fills the header, opens the reader, hands it the arguments and runs StartPage, where the
// scheme is chosen. The two sources treat a number above 18 differently: as an argument it ends
// the program, in the header it counts as 18. The display tests then look at how the chosen
// attributes come out with and without colours.
struct ArgumentCase {
  std::vector<std::string> args;
  bool given, valid;
  int number;
};

class SchemeArgumentReading : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(SchemeArgumentReading, ReadsOnlyANumberFrom0To18) {
  const SchemeArgument a = ReadSchemeArgument(GetParam().args);
  EXPECT_EQ(a.given, GetParam().given);
  EXPECT_EQ(a.valid, GetParam().valid);
  // A refused argument has no number to compare.
  if (a.valid) {
    EXPECT_EQ(a.number, GetParam().number);
  }
}

// An argument counts as given only when it is the single one, so "7" "8" is the same as none. 256
// must be refused, not wrapped to 0 as a byte would be. Cut to six characters, "0000007" reads as
// 000000 and "0000189" as 000018.
INSTANTIATE_TEST_SUITE_P(
    Arguments, SchemeArgumentReading,
    ::testing::Values(ArgumentCase{{}, false, false, 0}, ArgumentCase{{"7", "8"}, false, false, 0},
                      ArgumentCase{{"7"}, true, true, 7}, ArgumentCase{{"18"}, true, true, 18},
                      ArgumentCase{{"0"}, true, true, 0}, ArgumentCase{{"19"}, true, false, 0},
                      ArgumentCase{{"-1"}, true, false, 0}, ArgumentCase{{"256"}, true, false, 0},
                      ArgumentCase{{"blue"}, true, false, 0}, ArgumentCase{{""}, true, false, 0},
                      ArgumentCase{{"7x"}, true, false, 0},
                      // Only the first six characters are read.
                      ArgumentCase{{"0000007"}, true, true, 0},
                      ArgumentCase{{"0000189"}, true, true, 18}),
    [](const auto& p) {
      std::string words = p.param.args.empty() ? "none" : "";
      for (const std::string& a : p.param.args) words += a + " ";
      return CaseName(p.index, words);
    });

TEST(SchemeArgumentMessage, EmptyLineThenTheRange) {
  EXPECT_EQ(SchemeArgumentMessage(), "\nValid colours 0..18\n");
}

// The header is filled before Open and the arguments before StartPage, since each call works from
// what is there when it runs.
Viewer& StartWith(ViewerSession& s, Byte docScheme, std::vector<std::string> args = {}) {
  s.doc.AddNumberedLines(40);
  s.doc.header->SchemeNumber = docScheme;
  Viewer& r = s.Open();
  r.args = std::move(args);
  StartPage(r);
  return r;
}

TEST(ChooseScheme, WrongArgumentEndsWithExitCodeZero) {
  ViewerSession s;
  Viewer& r = StartWith(s, 0, {"19"});
  // The wrong argument asks the reader to exit, with a code that does not report a failure.
  EXPECT_TRUE(ExitRequested(r));
  EXPECT_EQ(r.exitCode, 0);
}

TEST(ChooseScheme, SchemeOneIsTheDocumentsOwn) {
  ViewerSession s;
  s.doc.header->DocNormalAttr = 0x17;
  s.doc.header->DocBoldAttr = 0x1E;
  s.doc.header->DocItalicAttr = 0x1A;
  s.doc.header->DocUnderlineAttr = 0x1B;
  s.doc.header->DocBarAttr = 0x4F;
  Viewer& r = StartWith(s, 1);
  EXPECT_EQ(Scheme(r), (SchemeAttrs{0x17, 0x1E, 0x1A, 0x1B, 0x4F}));
  // The attributes must also reach the screen: row 2 is the first text row, row 1 the title bar.
  EXPECT_EQ(s.Attrs(2)[0], '\x17');
  EXPECT_EQ(s.Attrs(1)[0], '\x4F');
}

TEST(ChooseScheme, NumbersAbove18GiveScheme18) {
  ViewerSession s;
  Viewer& r = StartWith(s, 40);
  EXPECT_EQ(Scheme(r), (SchemeAttrs{0xF0, 0xF1, 0xF4, 0xF2, 0x70}));
}

TEST(SchemeDisplay, PromptAndFoundColoursOnAColourDisplay) {
  ViewerSession s;
  Viewer& r = StartWith(s, 7);
  EXPECT_EQ(r.colours.PromptAttr, 0x0F);
  EXPECT_EQ(r.colours.FoundAttr, 0x30);
}

// Bright, reversed and underlined: three emphases a terminal without
// colours tells apart, and none of them plain text.
TEST(SchemeDisplay, MonochromeEmphasesStayDistinguishable) {
  ViewerSession s(25, false);
  Viewer& r = StartWith(s, 0);
  const ColourState& k = r.colours;
  std::vector<Byte> looks;
  // The attributes are compared as the terminal would render them, since different attribute bytes
  // can look the same without colours.
  for (Byte a : {k.NormalAttr, k.BoldAttr, k.ItalicAttr, k.UnderlineAttr})
    looks.push_back(RenditionOf(a, ColourMode::Mono, r.console.blinkOff).attrs);
  // std::unique drops only neighbours that are equal, so the looks are sorted first; if it removes
  // none, the four differ.
  std::sort(looks.begin(), looks.end());
  EXPECT_EQ(std::unique(looks.begin(), looks.end()), looks.end());
}

TEST(SchemeDisplay, MonochromeStillTakesTheArgument) {
  ViewerSession s(25, false);
  Viewer& r = StartWith(s, 0, {"12"});
  // The argument overrides the header's 0, and the attributes keep their colour values on this
  // display too.
  EXPECT_EQ(Scheme(r), (SchemeAttrs{0x1F, 0x1E, 0x1A, 0x1B, 0x30}));
}

// Schemes whose normal text has bit 7 set must not blink where there are no
// colours: bit 7 is a bright background on every display.
TEST(SchemeDisplay, MonochromeNeverBlinks) {
  for (const std::string scheme : {"15", "17", "18"}) {
    // The scheme is chosen at start-up, so each number needs a session of its own.
    ViewerSession s(25, false);
    Viewer& r = StartWith(s, 0, {scheme});
    EXPECT_TRUE(r.console.blinkOff) << scheme;
  }
}

}  // namespace
}  // namespace tome::test
