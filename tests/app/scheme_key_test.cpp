// Alt-C through the binding table: the next colour scheme on a colour
// display, from the one start-up chose; nothing on a monochrome one.
#include <gtest/gtest.h>

#include "app/commands.h"
#include "support/scheme_support.h"
#include "support/start_support.h"
#include "viewer/modal.h"

namespace tome::test {
namespace {

// Starts a reader on a 40-line document with a given scheme number, presses Alt-C, and compares
// the attributes held by the reader with those on the screen. StartWith must put the document's
// number in the header before the start-up call, which settles the colours. The session owns the
// reader, so it has to outlive the returned reference.
Reader& StartWith(Session& s, Byte docScheme, std::vector<std::string> args = {}) {
  s.doc.AddNumberedLines(40);
  s.doc.header->SchemeNumber = docScheme;
  Reader& r = s.Open();
  // The arguments go in between opening and start-up, because start-up reads the scheme argument
  // from them.
  r.args = std::move(args);
  StartWithoutHelp(r);
  return r;
}

void AltC(Reader& r) {
  DispatchKey(r, Extended(key::kAltC));
  DrawScreen(r);
}

TEST(ChooseScheme, ArgumentPicksColoursButNotTheSchemeNumber) {
  Session s;
  Reader& r = StartWith(s, 3, {"7"});
  EXPECT_EQ(Scheme(r), (SchemeAttrs{0x0E, 0x0F, 0x0A, 0x0B, 0x1F}));
  EXPECT_EQ(r.settings.SchemeNumber, 3);
  // Alt-C counts on from the document's 3, not from the argument's 7, so it lands on 4 rather than
  // 8.
  AltC(r);
  EXPECT_EQ(r.settings.SchemeNumber, 4);
  EXPECT_EQ(Scheme(r), (SchemeAttrs{0x07, 0x0F, 0x0E, 0x03, 0x1E}));
}

TEST(NextScheme, WrapsFrom18ToZero) {
  Session s;
  Reader& r = StartWith(s, 18);
  AltC(r);
  EXPECT_EQ(r.settings.SchemeNumber, 0);
  EXPECT_EQ(Scheme(r), (SchemeAttrs{0x07, 0x0E, 0x0A, 0x0F, 0x70}));
}

TEST(NextScheme, RedrawsBarsAndPageInTheNewColours) {
  Session s;
  Reader& r = StartWith(s, 3);
  AltC(r);
  EXPECT_EQ(r.colours.PromptAttr, 0x0F);
  // Scheme 4 gives both bars 0x1E over all 80 columns, while row 2, the first of the page, gets
  // its normal 0x07.
  EXPECT_EQ(s.Attrs(1), std::string(80, '\x1E'));
  EXPECT_EQ(s.Attrs(25), std::string(80, '\x1E'));
  EXPECT_EQ(s.Attrs(2)[0], '\x07');
  AltC(r);
  EXPECT_EQ(r.colours.PromptAttr, 0x1F);
}

TEST(SchemeDisplay, MonochromeIgnoresTheDocumentAndAltC) {
  Session s(25, false);
  Reader& r = StartWith(s, 5);
  EXPECT_EQ(Scheme(r), (SchemeAttrs{0x07, 0x0F, 0x70, 0x01, 0x70}));
  EXPECT_EQ(r.colours.PromptAttr, 0x0F);
  EXPECT_EQ(r.colours.FoundAttr, 0x70);
  AltC(r);
  // The document's 5 is kept as the number although the colours ignore it, and Alt-C does not move
  // it to 6.
  EXPECT_EQ(r.settings.SchemeNumber, 5);
  EXPECT_EQ(Scheme(r).normal, 0x07);
}

TEST(MarkAttr, StaysUnlessItWouldNotStandOut) {
  Session plain;
  EXPECT_EQ(StartWith(plain, 0).colours.MarkAttr, 0x70);
  Session grey;
  // With page text in 0x70 a mark in 0x70 would be invisible, so start-up turns the mark to 0x07.
  grey.doc.header->DocNormalAttr = 0x70;
  Reader& r = StartWith(grey, 1);
  EXPECT_EQ(r.colours.MarkAttr, 0x07);
  // Not adjusted again when the scheme changes.
  AltC(r);
  EXPECT_EQ(r.colours.MarkAttr, 0x07);
}

}  // namespace
}  // namespace tome::test
