// CheckDocument: a sound document passes, and each way of breaking the
// format's counts, offsets and lengths is named.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "doc/check.h"
#include "doc/document.h"

namespace tome {
namespace {

// Three lines and a menu-screen line in a 12-byte text, two sections, a full
// phrase table.
struct Sound {
  std::unique_ptr<DocHeader> h = std::make_unique<DocHeader>();
  PhraseTable phrases{};
  std::size_t textSize = 12;
  Sound() {
    h->LineCount.set(3);
    // The starts are 0, 3, 6 and 9. The fourth belongs to the menu-screen line, whose start
    // follows those of the three text lines in the same index.
    for (std::size_t i = 0; i < 4; ++i) h->LineStart[i].set(static_cast<Word>(3 * i));
    h->MenuScreen = 1;
    h->MenuScreenLines = 1;
    h->SectionCount = 2;
    h->SectionStart[0].set(1);
    h->SectionStart[1].set(3);
    h->SectionTitleCount = 2;
    h->SectionTitles[0].assign("One");
    h->SectionTitles[1].assign("Two");
    h->DocTitle.assign("Title");
    h->MenuStyle = 1;
    h->PhraseCoded = 1;
    // Ten phrases of four characters come before those of two, since the table must run from
    // longest to shortest with lengths from 2 to 6.
    for (std::size_t k = 0; k < kPhraseCount; ++k)
      phrases.entries[k].assign(k < 10 ? "abcd" : "ab");
  }
  std::string Check() const {
    // The Document only points at this object's header and phrase table, and is built anew on each
    // call, so a change made to a Sound after its construction is seen by the next check.
    return CheckDocument(Document{h.get(), nullptr, textSize, &phrases});
  }
};

TEST(CheckDocument, ASoundDocumentPasses) {
  Sound s;
  EXPECT_EQ(s.Check(), "");
  s.h->PhraseCoded = 0;
  // Empty phrases would break the lower limit of 2 characters, so a pass here means that the table
  // was skipped.
  s.phrases = PhraseTable{};  // not read without phrase coding
  EXPECT_EQ(s.Check(), "");
  s.h->MenuScreen = 0;
  s.h->MenuScreenLines = 200;  // not read without a menu screen
  // This is the menu line's start, far past the 12 bytes of text. With the menu screen off only
  // the three text lines count, so it does no harm.
  s.h->LineStart[3].set(9999);
  EXPECT_EQ(s.Check(), "");
}

// The builder's own limits of the settings, which the reader must take.
TEST(CheckDocument, TheFurthestSettingsABuildGivesPass) {
  Sound s;
  // The margin, the scheme and the output permission stand at the top of their ranges here; a
  // margin of 41 and a permission of 4 are refused in the cases further down.
  s.h->LeftMargin = 40;
  s.h->SchemeNumber = 18;
  s.h->MenuStyle = 255;  // the menu draws one without colours of its own as style 1
  s.h->OutputPermission = 3;
  EXPECT_EQ(s.Check(), "");
}

// One way to spoil a sound document: apply makes the change, and fault is text that the answer
// must contain, which may be only a part of the message.
struct Damage {
  const char* name;
  std::function<void(Sound&)> apply;
  const char* fault;
};

TEST(CheckDocument, NamesEachBreakOfTheFormat) {
  const Damage cases[] = {
      {"TextTooLong", [](Sound& s) { s.textSize = 65536; }, "the text is 65536 bytes long"},
      {"NoLines", [](Sound& s) { s.h->LineCount.set(0); }, "no lines"},
      {"TooManyLines", [](Sound& s) { s.h->LineCount.set(16801); }, "16801 lines; at most 16800"},
      {"MenuLinesPassTheIndex",
       [](Sound& s) {
         // 16800 lines are allowed by themselves. One menu line more passes the limit, because
         // both kinds share the index of line starts.
         s.h->LineCount.set(16800);
         s.h->MenuScreenLines = 1;
       },
       "LineCount 16800 and MenuScreenLines 1 pass 16800"},
      {"LineStartPastTheText", [](Sound& s) { s.h->LineStart[1].set(12); },
       "line 2 starts at byte 12, past the end of the 12-byte text"},
      {"MenuLineStartPastTheText", [](Sound& s) { s.h->LineStart[3].set(60000); }, "line 4 starts"},
      {"TooManySections", [](Sound& s) { s.h->SectionCount = 141; }, "141 sections"},
      {"MoreTitlesThanStarts", [](Sound& s) { s.h->SectionTitleCount = 3; },
       "3 section titles but 2 section starts"},
      {"SectionAtLineZero", [](Sound& s) { s.h->SectionStart[0].set(0); },
       "section 1 starts at line 0, outside the 3 lines"},
      {"SectionPastTheLines", [](Sound& s) { s.h->SectionStart[1].set(4); }, "section 2 starts"},
      {"SectionsOutOfOrder", [](Sound& s) { s.h->SectionStart[1].set(1); },
       "section 2 starts at line 1, not after section 1 at line 1"},
      {"TitleTooLong", [](Sound& s) { s.h->DocTitle.len = 31; }, "the title is 31 characters"},
      {"TooManyHeadings", [](Sound& s) { s.h->MenuHeadingCount = 4; },
       "4 heading lines; at most 3"},
      {"HeadingTooLong",
       [](Sound& s) {
         // The count takes in the heading and stays within its limit of 3, so the length of 41 is
         // the only thing wrong.
         s.h->MenuHeadingCount = 1;
         s.h->MenuHeadingLines[0].len = 41;
       },
       "heading line 1 is 41 characters"},
      {"SectionTitleTooLong", [](Sound& s) { s.h->SectionTitles[1].len = 255; },
       "section title 2 is 255 characters"},
      {"TooManyTitles",
       [](Sound& s) {
         // Lines and sections are raised along with the titles, and the starts run from 1 to 57 in
         // rising order. Otherwise the sections would lie past the three lines, or the titles
         // outnumber the starts, and another fault could be named instead.
         s.h->LineCount.set(57);
         s.h->SectionCount = 57;
         for (std::size_t i = 0; i < 57; ++i) s.h->SectionStart[i].set(static_cast<Word>(i + 1));
         s.h->SectionTitleCount = 57;
       },
       "57 section titles; at most 56"},
      {"TooManyInfoLines", [](Sound& s) { s.h->InfoLineCount = 11; }, "11 info lines; at most 10"},
      {"InfoLineTooLong",
       [](Sound& s) {
         s.h->InfoLineCount = 2;
         s.h->InfoLines[1].len = 59;
       },
       "info line 2 is 59 characters"},
      {"PhraseTooShort", [](Sound& s) { s.phrases.entries[127].len = 1; },
       "phrase 127 is 1 characters long"},
      {"PhraseTooLong", [](Sound& s) { s.phrases.entries[0].len = 7; }, "phrase 0 is 7"},
      {"PhrasesNotLongestFirst", [](Sound& s) { s.phrases.entries[20].assign("abc"); },
       "phrase 20 is 3 characters long; entries hold 2 to 6, longest first"},
      {"MarginTooWide", [](Sound& s) { s.h->LeftMargin = 41; }, "the margin is 41; 0 to 40"},
      {"NoSuchScheme", [](Sound& s) { s.h->SchemeNumber = 200; },
       "the colour scheme is 200; 0 to 18"},
      {"MenuStyleZero", [](Sound& s) { s.h->MenuStyle = 0; }, "the menu style is 0; 1 to 255"},
      {"NoSuchOutput", [](Sound& s) { s.h->OutputPermission = 4; },
       "the output permission is 4; 0 to 3"},
  };
  for (const Damage& c : cases) {
    // Each case starts from a new sound document, so its damage stands alone and the order of the
    // cases does not matter.
    Sound s;
    c.apply(s);
    EXPECT_NE(s.Check().find(c.fault), std::string::npos) << c.name << ": " << s.Check();
  }
}

}  // namespace
}  // namespace tome
