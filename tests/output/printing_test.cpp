// Printing: the questions and their keys, and the bytes a job sends for both
// printer types: set-up, headings and page numbers, page lengths, breaks at
// the count, form feeds and page-break characters, the pause between pages,
// the line-drawing replacement, Esc, and a printer that is not ready or
// loses the job.
#include <gtest/gtest.h>

#include <functional>

#include "output/output.h"
#include "support/start_support.h"
#include "viewer/bars.h"

namespace tome::test {
namespace {

using namespace std::literals;

// A printer that keeps what it is sent.
struct FakePrinter : Printer {
  bool ready = true;
  bool starts = true;
  int sendsTaken = 1 << 30;  // Send calls that succeed before the job is lost
  bool ends = true;
  int jobs = 0;  // jobs started
  bool open = false;
  std::string bytes;
  std::vector<std::string> jobBytes;  // what each job was sent
  // Called at each Send: the user's answer at a pause, which the job's own
  // keyboard checks would otherwise read first.
  std::function<void()> onSend;

  bool Ready() override { return ready; }
  bool StartJob(std::string_view) override {
    jobs += starts ? 1 : 0;
    if (starts) jobBytes.emplace_back();
    open = starts;
    return starts;
  }
  // The text is kept and onSend called before the answer is given, so a refused Send still leaves
  // its bytes here and the callback can look at the last one. With sendsTaken at 0 the first call
  // already fails.
  bool Send(std::string_view b) override {
    bytes += b;
    if (open) jobBytes.back() += b;
    if (onSend) onSend();
    return sendsTaken-- > 0;
  }
  // Clears open even when it reports a failure, so open tells whether a started job was ended, not
  // whether that worked.
  bool EndJob() override {
    open = false;
    return ends;
  }
};

std::string LineEnds(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += "\r\n";
  return s;
}

// The full layout's heading of page n.
std::string Heading(int n) {
  // One numbered line and five blank ones make six: the 6 in sums such as 66 - 6 - 3 for the line
  // ends that close the last page.
  return NumberText(static_cast<unsigned>(n), 73) + ".\r\n" + LineEnds(5);
}

struct Print : Session {
  // Null until Open, then a plain pointer to the object that the reader's output owns.
  FakePrinter* printer = nullptr;

  // Lines the test has added itself count towards the number: the PageBreaks test adds four, calls
  // Open(4) and finds no "Line n" in the output.
  Reader& Open(int lines = 3) {
    doc.AddNumberedLines(lines);
    Reader& r = Start();
    auto p = std::make_unique<FakePrinter>();
    printer = p.get();
    r.output.printer = std::move(p);
    return r;
  }
  void Keys(std::initializer_list<Key> keys) {
    for (Key k : keys) backend.Push(k);
  }
  // Type, range, page length (typed unless empty), pause, line drawing.
  void Job(Byte type, Byte range, std::string_view length = "", Byte pause = 'N',
           Byte lines = 'N') {
    // The keys follow the order of the questions. With an empty length, Enter takes the offered
    // value. A key queued beyond these would be read by the job itself.
    Keys({Plain(type), Plain(range)});
    backend.PushText(length);
    Keys({Plain(key::kEnter), Plain(pause), Plain(lines)});
    PrintText(*reader, reader->output);
  }
  bool Shown(std::string_view bar) const {
    for (int f = 0; f < static_cast<int>(backend.shown.size()); ++f) {
      if (backend.ShownRow(f, 25).rfind(bar, 0) == 0) return true;
    }
    return false;
  }
  int TimesShown(std::string_view bar) const {
    int n = 0;
    for (int f = 0; f < static_cast<int>(backend.shown.size()); ++f)
      n += backend.ShownRow(f, 25).rfind(bar, 0) == 0 ? 1 : 0;
    return n;
  }
};

const std::string kThree = "Line 1\r\nLine 2\r\nLine 3\r\n";

// The last page is filled to its length: 6 heading lines, 3 lines of text and 57 line ends make
// 66. The HP type gets no set-up bytes, as the output starts with the heading.
TEST(PrintJob, HpWholeManuscriptWithTheFullLayout) {
  Print s;
  s.Open();
  s.Job('h', 'w');
  EXPECT_EQ(s.printer->bytes, Heading(1) + kThree + LineEnds(66 - 6 - 3));
  EXPECT_EQ(s.printer->jobs, 1);
  EXPECT_FALSE(s.printer->open);
  EXPECT_EQ(s.Row(25).substr(0, 4), " L: ");
  EXPECT_EQ(s.backend.Pending(), 0u);
}

// Enter takes the offered Epson type. The third set-up byte is the page length itself: 48 hex is
// 72.
TEST(PrintJob, EpsonSetsThePageLengthFirst) {
  Print s;
  s.Open();
  s.Job(key::kEnter, 'w', "72");
  EXPECT_EQ(s.printer->bytes, "\x1B\x43\x48" + Heading(1) + kThree + LineEnds(72 - 6 - 3));
}

// A screen past line 65 535 of a manual of the large form.
TEST(PrintJob, TheScreenOfALargeManual) {
  Print s;
  Reader& r = s.Open(70000);
  ASSERT_TRUE(IsLarge(r.doc));
  // The screen starts here and the text ends at 70000, so 11 lines are printed. Pages are numbered
  // by the job, not by their place in the text: the heading is that of page 1.
  r.view.TopLine = 69990;
  s.Job('h', 'c');
  const std::string& bytes = s.printer->bytes;
  EXPECT_EQ(bytes.find(Heading(1) + "Line 69990\r\n"), 0u);
  EXPECT_NE(bytes.find("Line 70000\r\n" + LineEnds(66 - 6 - 11)), std::string::npos);
}

struct EmphasisCase {
  const char* name;
  Byte type;
  std::string printed;  // "\x06" "bold\x05 \x10" "it\x11 \x03" "un\x04" as sent
};

class Emphasis : public ::testing::TestWithParam<EmphasisCase> {};

TEST_P(Emphasis, CodesBecomeThePrinterTypesSequences) {
  Print s;
  s.doc.AddLine(
      "\x06"
      "bold\x05 \x10"
      "it\x11 \x03"
      "un\x04");
  s.Open(1);
  s.Job(GetParam().type, 'w');
  const std::string bytes = s.printer->bytes;
  EXPECT_EQ(bytes.substr(bytes.find(Heading(1)) + Heading(1).size(), GetParam().printed.size()),
            GetParam().printed);
}

// The Epson underline sequences end in a byte 01 or 00. The s suffix builds a std::string of the
// full length; a plain literal would be cut at the 00 and lose the line end.
INSTANTIATE_TEST_SUITE_P(
    Types, Emphasis,
    ::testing::Values(EmphasisCase{"Epson", 'E',
                                   "\x1B"
                                   "Ebold\x1B"
                                   "F \x1B"
                                   "4it\x1B"
                                   "5 \x1B-\x01"
                                   "un\x1B-\x00\r\n"s},
                      EmphasisCase{"Hp", 'H',
                                   "\x1B(s5Bbold\x1B(s0B \x1B(s1Sit\x1B(s0S \x1B&dDun\x1B&d@\r\n"}),
    [](const auto& p) { return std::string(p.param.name); });

struct StandInCase {
  const char* name;
  std::string line;
  std::string printed;  // what follows the heading, line end included
};

class ControlChars : public ::testing::TestWithParam<StandInCase> {};

// On an Epson type, whose own set-up and emphasis bytes are control codes
// that must still go out as they are.
TEST_P(ControlChars, PrintAsStandIns) {
  const StandInCase& c = GetParam();
  Print s;
  s.doc.AddLine(c.line);
  s.Open(0);
  // With a length of 72 the third set-up byte is an H, checked here and cut off before the
  // heading.
  s.Job('E', 'W', "72");
  EXPECT_EQ(s.printer->bytes.substr(0, 3),
            "\x1B"
            "CH");
  const std::string bytes = s.printer->bytes.substr(3);
  EXPECT_EQ(bytes.substr(Heading(1).size(), c.printed.size()), c.printed);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ControlChars,
    ::testing::Values(StandInCase{"Bullet",
                                  "a\x07"
                                  "b",
                                  "aob\r\n"},
                      StandInCase{"Arrows",
                                  "x\x18\x19\x1A\x1B"
                                  "E",
                                  "x^v><E\r\n"},
                      StandInCase{"TriangleAndItalic", "\x1F\x10\x11",
                                  "v\x1B"
                                  "4\x1B"
                                  "5\r\n"},
                      StandInCase{"Rest", "x\x01\x02\x0F\x12\x13\x14\x15\x16\x17\x1C\x1D\x7F",
                                  "x..*|!..-|.-.\r\n"},
                      StandInCase{"LineFeed",
                                  "a\x0A"
                                  "b",
                                  "aob\r\n"},
                      StandInCase{"EmphasisAroundABullet", "\x06\x07\x05",
                                  "\x1B"
                                  "Eo\x1B"
                                  "F\r\n"},
                      StandInCase{"UpperHalfUntouched", "\x80\xFE\x7E", "\x80\xFE~\r\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// Twelve lines of the length are not for text, which leaves 13 - 12 = 1 here and 66 - 12 = 54 at
// the offered length. A full page ends with a form feed, the last one with line ends, here 13 - 6
// - 1 = 6.
TEST(PrintJob, ThirteenLinesHoldOneDocumentLineAPage) {
  Print s;
  s.Open(2);
  s.Job('H', 'W', "13");
  EXPECT_EQ(s.printer->bytes,
            Heading(1) + "Line 1\r\n\x0C" + Heading(2) + "Line 2\r\n" + LineEnds(13 - 6 - 1));
}

TEST(PrintJob, FiftyFourLinesAPageAt66) {
  Print s;
  s.Open(55);
  s.Job('H', 'W');
  const std::string& b = s.printer->bytes;
  const auto page2 = b.find("\x0C" + Heading(2));
  ASSERT_NE(page2, std::string::npos);
  EXPECT_EQ(b.substr(page2 - 9, 9), "Line 54\r\n");
  EXPECT_EQ(b.substr(page2 + 1 + Heading(2).size()), "Line 55\r\n" + LineEnds(66 - 6 - 1));
}

TEST(PageLength, RejectedEntriesAskForTheRangeAgain) {
  Print s;
  s.Open();
  s.Keys({Plain('H')});
  // A rejected length goes back to the range question, not to the type, so H is queued once and W
  // each time. Four entries fail and the fifth passes: the range bar is seen 1 + 4 = 5 times. A
  // rejected number is offered the next time, but after "x1" the offer is 66.
  for (std::string_view entry : {"12", "200", "x1", "-13", " +$D"}) {
    s.Keys({Plain('W')});
    s.backend.PushText(entry);
    s.Keys({Plain(key::kEnter)});
  }
  s.Keys({Plain('N'), Plain('N')});  // " +$D" is 13
  PrintText(*s.reader, s.reader->output);
  EXPECT_EQ(s.TimesShown(" <W>hole manuscript"), 5);
  EXPECT_EQ(s.backend.Pending(), 0u);
  EXPECT_TRUE(s.Shown(" Printing page length: 12 "));
  EXPECT_TRUE(s.Shown(" Printing page length: 200 "));
  EXPECT_TRUE(s.Shown(" Printing page length: 66 ")) << "after letters";
  EXPECT_TRUE(s.Shown(" Printing page length: -13 "));
  EXPECT_EQ(s.printer->bytes.substr(0, Heading(1).size() + 8), Heading(1) + "Line 1\r\n");
  EXPECT_EQ(s.printer->bytes.find('\x0C'), Heading(1).size() + 8) << "13 lines a page";
}

TEST(PageLength, OneHundredNinetyNineIsAccepted) {
  Print s;
  s.Open();
  s.Job('E', 'W', "199");
  // C7 hex is 199, so the length still fits the one byte of the set-up.
  EXPECT_EQ(s.printer->bytes.substr(0, 3), "\x1B\x43\xC7");
}

TEST(PrintQuestions, OffersAndIgnoredKeys) {
  Print s;
  Reader& r = s.Open();
  s.Keys({Plain('x'), Extended('H'), Plain(key::kEsc)});
  PrintText(r, r.output);
  EXPECT_TRUE(s.Shown(" <H>ewlett Packard laser compatible or <E>pson dot matrix compatible ? E "));
  EXPECT_EQ(s.printer->jobs, 0);
  // The Y/N questions take neither Esc nor other letters.
  s.Keys({Plain('e'), Plain('w'), Plain(key::kEnter), Plain(key::kEsc), Plain('q'), Plain('y'),
          Plain(key::kEnter)});
  PrintText(r, r.output);
  EXPECT_TRUE(s.Shown(" Printing page length: 66 "));
  EXPECT_TRUE(s.Shown(" Pause after each page ? (Y/N) N "));
  EXPECT_TRUE(s.Shown(" Use alternative line drawing characters ? (Y/N) N "));
  EXPECT_TRUE(s.Shown("  PRINTING (press Esc to cancel)  "));
  EXPECT_EQ(s.printer->jobs, 1);
  EXPECT_EQ(s.backend.Pending(), 0u);
}

struct CancelCase {
  const char* name;
  std::vector<Key> keys;
};

class Cancel : public ::testing::TestWithParam<CancelCase> {};

TEST_P(Cancel, EscBeforeTheJobSendsNothing) {
  Print s;
  s.Open();
  for (Key k : GetParam().keys) s.backend.Push(k);
  PrintText(*s.reader, s.reader->output);
  EXPECT_EQ(s.printer->jobs, 0);
  EXPECT_EQ(s.printer->bytes, "");
  EXPECT_EQ(s.backend.Pending(), 0u);
  EXPECT_EQ(s.Row(25).substr(0, 4), " L: ");
}

// M without a marked block brings a message instead of the next question; the blank ends it, and
// the command with it.
INSTANTIATE_TEST_SUITE_P(
    Questions, Cancel,
    ::testing::Values(CancelCase{"AtTheType", {Plain(key::kEsc)}},
                      CancelCase{"AtTheRange", {Plain('E'), Plain(key::kEsc)}},
                      CancelCase{"AtThePageLength", {Plain('E'), Plain('W'), Plain(key::kEsc)}},
                      CancelCase{"AtANoBlockMessage", {Plain('E'), Plain('M'), Plain(' ')}}),
    [](const auto& p) { return std::string(p.param.name); });

// Corners, crosses and side tees turn into '+', horizontals into '-' and verticals into '|'; the
// tees CB, CA, C2 and C1 are sent unchanged. The 31 bytes are three lines of 4 + 2 and one of 11 +
// 2. The second job sends the boxes as they were, so the answer changes the output and not the
// document.
TEST(AltLineChars, BoxesBecomePlusMinusAndBarsTeesStay) {
  Print s;
  s.doc.AddLine("\xC9\xCD\xCB\xBB");
  s.doc.AddLine("\xBA\xC5\xCE\xBA");
  s.doc.AddLine("\xC8\xC4\xCA\xBC");
  s.doc.AddLine("\xDA\xBF\xC0\xD9\xB3\xCC\xB9\xC3\xB4\xC2\xC1");
  Reader& r = s.Open(4);
  s.Job('H', 'W', "", 'N', 'Y');
  EXPECT_EQ(s.printer->bytes.substr(Heading(1).size(), 31),
            "+-\xCB+\r\n|++|\r\n+-\xCA+\r\n++++|++++\xC2\xC1\r\n");
  EXPECT_TRUE(r.output.print.AltLineChars);
  s.printer->bytes.clear();
  s.Job('H', 'W', "", 'N', 'n');
  EXPECT_EQ(s.printer->bytes.substr(Heading(1).size(), 6), "\xC9\xCD\xCB\xBB\r\n");
}

TEST(AltLineChars, TheLastAnswerIsOffered) {
  Print s;
  s.Open();
  s.Job('H', 'W', "", 'N', 'Y');
  s.backend.shown.clear();
  s.Job('H', 'W', "", 'N', key::kEnter);
  EXPECT_TRUE(s.Shown(" Use alternative line drawing characters ? (Y/N) Y "));
}

TEST(PageBreaks, FormFeedAlwaysPageBreakCharNotAtTheTopNorBeforeSection1) {
  Print s;
  s.doc.AddLine(
      "\x1E"
      "a");  // 1: at the top of page 1: no break
  s.doc.AddLine(
      "b\x0C"
      "c");  // 2: a new page within the line
  s.doc.AddLine(
      "d\x1E"
      "e");  // 3: the line before section 1: no break
  s.doc.AddLine(
      "f\x1E"
      "g");  // 4: a new page
  s.doc.AddSection(4);
  s.Open(4);
  s.Job('H', 'W');
  // A break inside a line sends no line end first, and the next heading follows the form feed
  // directly. The closing sum counts the one line on page 3.
  EXPECT_EQ(s.printer->bytes, Heading(1) + "a\r\nb\x0C" + Heading(2) + "c\r\nde\r\nf\x0C" +
                                  Heading(3) + "g\r\n" + LineEnds(66 - 6 - 1));
}

TEST(MarkedBlock, NoNumbersTwoBlankLinesAndNoClosingLines) {
  Print s;
  Reader& r = s.Open(20);
  r.view = {1, 0, true, true, 2, 2, 3};
  s.Job('H', 'M', "13");
  // Two line ends stand in for the six heading lines, yet a length of 13 still gives one line of
  // text a page.
  EXPECT_EQ(s.printer->bytes, "\r\n\r\nLine 2\r\n\x0C\r\n\r\nLine 3\r\n");
  // If the flag outlived the job, the next whole print would come out in the block layout; the
  // second job checks that.
  EXPECT_FALSE(r.output.range.BlockOutput) << "after the job";
  s.printer->bytes.clear();
  s.Job('H', 'W', "13");
  EXPECT_EQ(s.printer->bytes.substr(0, Heading(1).size()), Heading(1)) << "the full layout again";
}

TEST(ScreenOnlyLines, LeftOutWithTheMarginBeforeTheRest) {
  Print s;
  s.doc.header->LeftMargin = 3;
  s.doc.AddLine("-C-hint");
  s.doc.AddLine("text");
  s.doc.AddLine(std::string("\x00*\x02", 3));  // a run line gets the margin too
  s.Open(3);
  s.Job('H', 'W');
  // The line left out takes no room on the page: two lines are counted, which leaves 58 line ends.
  EXPECT_EQ(s.printer->bytes, Heading(1) + "   text\r\n   **\r\n" + LineEnds(66 - 6 - 2));
}

// 13 lines a page with a pause: the question comes at the break before line 2.
TEST(Pause, NoAtContinueEndsAfterTheFormFeedAndIsOfferedNext) {
  Print s;
  Reader& r = s.Open(3);
  // The x is ignored at the question and n ends the job there: the form feed of page 1 is out,
  // heading 2 is not.
  s.printer->onSend = [&] { s.Keys({Plain('x'), Plain('n')}); };
  s.Job('H', 'W', "13", 'Y');
  EXPECT_TRUE(s.Shown(" Continue with next page ? (Y/N) Y "));
  EXPECT_EQ(s.printer->bytes, Heading(1) + "Line 1\r\n\x0C");
  EXPECT_FALSE(r.output.print.ContinueAnswer);
  EXPECT_FALSE(s.printer->open);
  EXPECT_EQ(s.Row(25).substr(0, 4), " L: ");
  s.printer->bytes.clear();
  s.backend.shown.clear();
  s.printer->onSend = [&] { s.Keys({Plain('y')}); };
  s.Job('H', 'W', "13", 'Y');
  EXPECT_TRUE(s.Shown(" Continue with next page ? (Y/N) N "));
}

TEST(Pause, YesGoesOnWithTheNextPage) {
  Print s;
  s.Open(2);
  s.printer->onSend = [&] {
    // True at page 1's Send, which queues the one Enter the pause needs; page 2 is the last and no
    // question follows it.
    if (s.printer->bytes.size() < 100) s.Keys({Plain(key::kEnter)});
  };
  s.Job('H', 'W', "13", 'Y');
  EXPECT_EQ(s.printer->bytes,
            Heading(1) + "Line 1\r\n\x0C" + Heading(2) + "Line 2\r\n" + LineEnds(13 - 6 - 1));
  EXPECT_TRUE(s.Shown("  PRINTING (press Esc to cancel)  "));
}

struct PageJobsCase {
  const char* name;
  Byte pause;
  std::vector<std::string> jobs;  // each job's bytes
};

class PageJobs : public ::testing::TestWithParam<PageJobsCase> {};

// 13 lines a page, three pages; Enter at each pause.
TEST_P(PageJobs, APauseEndsTheJobAtEachPage) {
  const PageJobsCase& c = GetParam();
  Print s;
  s.Open(3);
  s.printer->onSend = [&] {
    if (!s.printer->open) ADD_FAILURE() << "sent outside a job";
    // A page that ends in a form feed is followed by the question; the last page ends in line ends
    // and needs no key.
    if (s.printer->bytes.back() == '\x0C') s.Keys({Plain(key::kEnter)});
  };
  s.Job('H', 'W', "13", c.pause);
  EXPECT_EQ(s.printer->jobBytes, c.jobs);
  EXPECT_FALSE(s.printer->open);
}

const std::string kPage1 = Heading(1) + "Line 1\r\n\x0C";
const std::string kPage2 = Heading(2) + "Line 2\r\n\x0C";
const std::string kPage3 = Heading(3) + "Line 3\r\n" + LineEnds(13 - 6 - 1);

INSTANTIATE_TEST_SUITE_P(
    Pause, PageJobs,
    ::testing::Values(PageJobsCase{"EachPageItsOwnJob", 'Y', {kPage1, kPage2, kPage3}},
                      PageJobsCase{"WithoutOneJob", 'N', {kPage1 + kPage2 + kPage3}}),
    [](const auto& p) { return std::string(p.param.name); });

// A page the printer refuses at its end is not followed by the question.
TEST(Pause, ALostPageIsToldAndAsksNothing) {
  Print s;
  s.Open(3);
  // Send takes page 1 and EndJob then refuses it. No second job is started, so jobs stays at 1.
  s.printer->ends = false;
  s.Keys({Plain('H'), Plain('W')});
  s.backend.PushText("13");
  s.Keys({Plain(key::kEnter), Plain('Y'), Plain('N')});
  EXPECT_THROW(PrintText(*s.reader, s.reader->output), ScriptExhausted);
  EXPECT_TRUE(s.Shown("  Printer not ready.  Press any key.  "));
  EXPECT_FALSE(s.Shown(" Continue with next page"));
  EXPECT_EQ(s.printer->jobs, 1);
}

// The Esc here is an extended key and still stops the job, whereas the question about an existing
// file passes over the same key.
TEST(EscWhilePrinting, StopsBeforeTheNextLineOtherKeysAreSwallowed) {
  Print s;
  s.Open(5);
  s.Keys({Plain('H'), Plain('W'), Plain(key::kEnter), Plain('N'), Plain('N'), Plain('x'),
          Extended(key::kEsc)});
  PrintText(*s.reader, s.reader->output);
  EXPECT_EQ(s.printer->bytes, Heading(1) + "Line 1\r\n") << "no closing lines, no form feed";
  EXPECT_FALSE(s.printer->open);
  EXPECT_EQ(s.Row(25).substr(0, 4), " L: ");
}

TEST(NotReady, BellAndMessageAndNothingAsked) {
  Print s;
  s.Open();
  // The printer is looked at before the first question: the one blank queued answers the message,
  // and no key is there for a question.
  s.printer->ready = false;
  s.Keys({Plain(' ')});
  PrintText(*s.reader, s.reader->output);
  EXPECT_EQ(s.backend.bells, 1);
  EXPECT_TRUE(s.Shown("  Printer not ready.  Press any key.  "));
  EXPECT_EQ(s.printer->jobs, 0);
  EXPECT_EQ(s.backend.Pending(), 0u);
}

struct LostCase {
  const char* name;
  bool starts;
  int sendsTaken;
  bool ends;
};

class LostJob : public ::testing::TestWithParam<LostCase> {};

// Keys typed while the job runs are dropped, so the message's wait for a
// key ends the script here.
TEST_P(LostJob, IsToldAsPrinterNotReady) {
  const LostCase& c = GetParam();
  Print s;
  s.Open(2000);  // more than one Send
  s.printer->starts = c.starts;
  s.printer->sendsTaken = c.sendsTaken;
  s.printer->ends = c.ends;
  s.Keys({Plain('H'), Plain('W'), Plain(key::kEnter), Plain('N'), Plain('N')});
  EXPECT_THROW(PrintText(*s.reader, s.reader->output), ScriptExhausted);
  EXPECT_TRUE(s.Shown("  Printer not ready.  Press any key.  "));
  EXPECT_EQ(s.backend.bells, 1);
  // Once a job has started, the fake clears open in EndJob, so this also checks that a job lost
  // while written is still ended.
  EXPECT_FALSE(s.printer->open);
  // The fake keeps the bytes of the refused Send too, so the size need not be 0. The 2000 lines
  // alone come to 72 + 810 + 9000 + 11011 = 20893 bytes; fewer than 9000 means that the rest was
  // not sent.
  if (c.sendsTaken == 0) {
    EXPECT_LT(s.printer->bytes.size(), 9000u) << "nothing more after the loss";
  }
}

// 1 << 30 is far more than the Sends of this job, so each case fails at just one place.
INSTANTIATE_TEST_SUITE_P(Where, LostJob,
                         ::testing::Values(LostCase{"RefusedAtTheStart", false, 1 << 30, true},
                                           LostCase{"LostWhileWritten", true, 0, true},
                                           LostCase{"LostAtTheEnd", true, 1 << 30, false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tome::test
