// The P command: the ready test, the questions, and the job: page headings
// and numbers, the emphasis codes as the printer type's sequences, page
// breaks at the line count, at form feeds and at page-break characters.
#include <optional>
#include <string>
#include <string_view>

#include "output/dialogs.h"
#include "output/output.h"
#include "output/range.h"
#include "output/text_lines.h"
#include "platform/cp437.h"
#include "viewer/bars.h"

namespace tome {

namespace {

using namespace std::literals;

struct PrinterCodes {
  std::string_view BoldOn, BoldOff, ItalicOn, ItalicOff, UnderlineOn, UnderlineOff, PrinterInit;
};

constexpr PrinterCodes kHpCodes{"\x1B(s5B"sv, "\x1B(s0B"sv, "\x1B(s1S"sv, "\x1B(s0S"sv,
                                "\x1B&dD"sv,  "\x1B&d@"sv,  ""sv};
constexpr PrinterCodes kEpsonCodes{
    "\x1B"
    "E"sv,
    "\x1B"
    "F"sv,
    "\x1B"
    "4"sv,
    "\x1B"
    "5"sv,
    "\x1B-\x01"sv,
    "\x1B-\x00"sv,
    "\x1B"
    "C"sv};

struct EmphasisSequence {
  Byte code;
  std::string_view PrinterCodes::*sequence;
};

constexpr EmphasisSequence kEmphasisSequences[] = {
    {kBoldOn, &PrinterCodes::BoldOn},           {kBoldOff, &PrinterCodes::BoldOff},
    {kItalicOn, &PrinterCodes::ItalicOn},       {kItalicOff, &PrinterCodes::ItalicOff},
    {kUnderlineOn, &PrinterCodes::UnderlineOn}, {kUnderlineOff, &PrinterCodes::UnderlineOff},
};

struct LineChar {
  Byte box, replacement;
};

// The other box-drawing characters (upper and lower tees, mixed forms) are
// sent as they are.
constexpr LineChar kAltLineChars[] = {
    {0xC4, '-'}, {0xCD, '-'}, {0xB3, '|'}, {0xBA, '|'}, {0xBF, '+'}, {0xBB, '+'},
    {0xDA, '+'}, {0xC9, '+'}, {0xC0, '+'}, {0xC8, '+'}, {0xD9, '+'}, {0xBC, '+'},
    {0xC5, '+'}, {0xCE, '+'}, {0xCC, '+'}, {0xB9, '+'}, {0xC3, '+'}, {0xB4, '+'},
};

// What the picture characters below 20h print as: sent as they are, they
// would be commands to the printer (07h rings its bell, 1Bh begins an
// escape sequence). DEL is one too.
constexpr std::string_view kControlStandIns =
    " ......o"
    "ooo....*"
    "><|!..-|"
    "^v><.-^v";
constexpr Byte kDelete = 0x7F;

constexpr int kDefaultPageLength = 66;
constexpr int kShortestPage = 13, kLongestPage = 199;
constexpr int kLinesBelowText = 12;  // each page holds PageLength - 12 document lines
constexpr int kHeadingLines = 6;     // the full layout's heading
constexpr int kPageNumberWidth = 73;
constexpr std::size_t kPageLengthCapacity = 8;
constexpr std::size_t kSendAt = 4096;      // bytes gathered before they go to the printer
constexpr std::size_t kLongestPiece = 80;  // what one Send adds at most: a heading line
constexpr Byte kLineEndChar = 13;
constexpr std::string_view kPrinterLineEnd = "\r\n";

// One job as it runs.
struct PrintJob {
  PrintJob(Viewer& reader, OutputState& out, Printer& to) : r(reader), o(out), printer(to) {
    pending.reserve(kSendAt + kLongestPiece);
  }
  Viewer& r;
  OutputState& o;  // the range and the answers kept for the next job
  Printer& printer;
  bool HpPrinter = false;
  int PageLength = kDefaultPageLength;
  Word PageNumber = 1;
  int LinesOnPage = 0;
  bool PausePerPage = false;
  bool open = false;     // a job is open on the printer
  std::string pending;   // bytes not yet handed to the printer
  bool lost = false;     // the printer lost the job
  bool ended = false;    // N at "Continue with next page": nothing more goes
  bool stopped = false;  // a stop request came during a question
};

const PrinterCodes& Codes(const PrintJob& job) {
  return job.HpPrinter ? kHpCodes : kEpsonCodes;
}

void SendPending(PrintJob& job) {
  if (!job.lost && !job.pending.empty()) job.lost = !job.printer.Send(job.pending);
  job.pending.clear();
}

void Send(PrintJob& job, std::string_view bytes) {
  job.pending += bytes;
  if (job.pending.size() >= kSendAt) SendPending(job);
}

void PrintCode(PrintJob& job, std::string_view sequence) {
  Send(job, sequence);
}

void ShowPrinting(Viewer& r) {
  WriteAt(r.console, 1, ScreenRows(r), MakeAttr(14, 1), "  PRINTING (press Esc to cancel)  ");
}

void ReportPrinterNotReady(Viewer& r) {
  ConsoleWrite(r.console, "\a");
  ShowMessage(r, "Printer not ready");
}

void PrintPageHeader(PrintJob& job) {
  if (job.o.range.BlockOutput) {
    for (int k = 0; k < 2; ++k) Send(job, kPrinterLineEnd);
    return;
  }
  Send(job, NumberText(job.PageNumber, kPageNumberWidth) + "." + std::string(kPrinterLineEnd));
  for (int k = 0; k < kHeadingLines - 1; ++k) Send(job, kPrinterLineEnd);
}

std::string JobTitle(const Viewer& r) {
  const std::string title = Cp437AsUtf8(Header(r).DocTitle.view());
  return title.empty() ? "tome" : title;
}

bool StartPrinterJob(PrintJob& job) {
  job.open = job.printer.StartJob(JobTitle(job.r));
  job.lost = !job.open;
  return job.open;
}

// What is pending goes first; a job the printer refuses at its end is lost.
void EndPrinterJob(PrintJob& job) {
  SendPending(job);
  if (!job.open) return;
  job.open = false;
  if (!job.printer.EndJob()) job.lost = true;
}

// Each page is a job of its own, ended before the question: a print server
// holds a job until it ends, and the user is to have the sheet meanwhile.
bool ContinueWithNextPage(PrintJob& job) {
  EndPrinterJob(job);
  if (job.lost) return false;
  const Key key = AskYesNo(job.r, "Continue with next page", job.o.print.ContinueAnswer);
  job.stopped = key.stops();
  job.ended = !job.stopped && !job.o.print.ContinueAnswer;
  if (job.stopped || job.ended) return false;
  ShowPrinting(job.r);
  return StartPrinterJob(job);
}

// False when the job ends at the pause.
bool PageBreak(PrintJob& job) {
  Send(job, "\x0C");
  ++job.PageNumber;
  if (job.PausePerPage && !ContinueWithNextPage(job)) return false;
  PrintPageHeader(job);
  job.LinesOnPage = 0;
  return true;
}

std::optional<Byte> AltLineChar(Byte c) {
  for (const LineChar& l : kAltLineChars) {
    if (l.box == c) return l.replacement;
  }
  return std::nullopt;
}

std::optional<Byte> StandIn(Byte c) {
  if (c < kControlStandIns.size()) return static_cast<Byte>(kControlStandIns[c]);
  if (c == kDelete) return Byte{'.'};
  return std::nullopt;
}

std::optional<std::string_view> EmphasisSequenceFor(const PrintJob& job, Byte c) {
  for (const EmphasisSequence& e : kEmphasisSequences) {
    if (e.code == c) return Codes(job).*e.sequence;
  }
  return std::nullopt;
}

// A page-break character breaks the page unless the page is still empty or
// the line is the one before section 1.
bool BreaksAtMark(const PrintJob& job, LineNo line) {
  const LineNo beforeSection1 = SectionStart(job.r.doc, 1) - 1;  // wraps without sections
  return line != beforeSection1 && job.LinesOnPage != 0;
}

// False when the job ends at a page break's pause.
bool PrintChar(PrintJob& job, Byte c, LineNo line) {
  if (const auto sequence = EmphasisSequenceFor(job, c)) {
    PrintCode(job, *sequence);
  } else if (c == kLineEndChar) {
    Send(job, kPrinterLineEnd);
  } else if (c == kTab) {
    Send(job, std::string(kTabWidth, ' '));
  } else if (const auto alt = AltLineChar(c)) {
    Send(job, std::string(1, static_cast<char>(job.o.print.AltLineChars ? *alt : c)));
  } else if (c == kFormFeed) {
    return PageBreak(job);
  } else if (c == Header(job.r).PageBreakChar) {
    return !BreaksAtMark(job, line) || PageBreak(job);
  } else if (const auto standIn = StandIn(c)) {
    Send(job, std::string(1, static_cast<char>(*standIn)));
  } else {
    Send(job, std::string(1, static_cast<char>(c)));
  }
  return true;
}

// False when the job ends within the line.
bool PrintLine(PrintJob& job, LineNo line) {
  if (job.LinesOnPage == job.PageLength - kLinesBelowText && !PageBreak(job)) return false;
  std::string text;
  if (!OutputLineText(job.r, line, text)) return true;
  for (char c : text) {
    if (!PrintChar(job, static_cast<Byte>(c), line)) return false;
  }
  PrintChar(job, kLineEndChar, line);
  ++job.LinesOnPage;
  return !job.lost;
}

enum class JobEnd { Done, Cancelled, Ended, Lost, Stopped };

JobEnd SendLines(PrintJob& job) {
  Viewer& r = job.r;
  for (unsigned line = job.o.range.OutFirst; line <= job.o.range.OutLast; ++line) {
    if (const std::optional<Key> key = TypedKey(r, [&] { ShowPrinting(r); })) {
      if (key->stops()) return JobEnd::Stopped;
      if (key->code == key::kEsc) return JobEnd::Cancelled;  // an extended key of that code too
    }
    if (PrintLine(job, static_cast<LineNo>(line))) continue;
    return job.stopped ? JobEnd::Stopped : job.lost ? JobEnd::Lost : JobEnd::Ended;
  }
  return JobEnd::Done;
}

// The full layout fills the last page to PageLength lines; no form feed ends
// the job with either layout.
void FinishLastPage(PrintJob& job) {
  if (job.o.range.BlockOutput) return;
  for (int k = job.PageLength - kHeadingLines - job.LinesOnPage; k > 0; --k)
    Send(job, kPrinterLineEnd);
}

JobEnd RunJob(PrintJob& job) {
  PrintCode(job, Codes(job).PrinterInit);
  if (!job.HpPrinter) Send(job, std::string(1, static_cast<char>(job.PageLength)));
  job.LinesOnPage = 0;
  job.PageNumber = 1;
  PrintPageHeader(job);
  const JobEnd end = SendLines(job);
  if (end == JobEnd::Done) FinishLastPage(job);
  EndPrinterJob(job);
  return (!job.lost || end == JobEnd::Stopped) ? end : JobEnd::Lost;
}

// Leading blanks, a sign, then decimal digits or "$" and hexadecimal ones,
// nothing after them, within a 16-bit signed integer.
std::optional<int> WholeNumber(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  const bool negative = text[i] == '-';
  if (text[i] == '-' || text[i] == '+') ++i;
  const int base = i < text.size() && text[i] == '$' ? 16 : 10;
  if (base == 16) ++i;
  if (i == text.size()) return std::nullopt;
  const std::string_view digits = std::string_view("0123456789ABCDEF").substr(0, base);
  long value = 0;
  for (; i < text.size(); ++i) {
    const std::size_t digit = digits.find(static_cast<char>(FoldKey(text[i])));
    if (digit == std::string_view::npos) return std::nullopt;
    value = value * base + static_cast<long>(digit);
  }
  value = negative ? -value : value;
  if (value < -32768 || value > 32767) return std::nullopt;
  return static_cast<int>(value);
}

bool AcceptPageLength(PrintJob& job, std::string_view text) {
  const std::optional<int> length = WholeNumber(text.substr(0, kPageLengthCapacity));
  job.PageLength = length.value_or(kDefaultPageLength);
  return length && job.PageLength >= kShortestPage && job.PageLength <= kLongestPage;
}

// The range and the page length, asked again until both are accepted;
// false for Esc at either, or a stop.
bool AskRangeAndLength(PrintJob& job) {
  for (;;) {
    if (!ChooseOutputRange(job.r, job.o.range)) return false;
    const TextAnswer a = AskText(job.r, "Printing page length: ", std::to_string(job.PageLength));
    if (a.ended.stops() || Cancelled(a)) return false;
    if (AcceptPageLength(job, a.text)) return true;
  }
}

// The type is not remembered: the question always offers E.
bool AskPrinterType(PrintJob& job) {
  const Key k = AskLetter(
      job.r,
      {" <H>ewlett Packard laser compatible or <E>pson dot matrix compatible ? ", 'E', "EH\x1b"});
  if (k.stops()) return false;
  RestoreInstructionBar(job.r);
  job.HpPrinter = k.code == 'H';
  return k.code != key::kEsc;
}

// The questions after the ready test; false when the job is not to run
// (Esc at one that takes it, or a stop).
bool AskJobQuestions(PrintJob& job) {
  if (!AskPrinterType(job)) return false;
  if (!AskRangeAndLength(job)) return false;
  RestoreInstructionBar(job.r);
  return !AskYesNo(job.r, "Pause after each page", job.PausePerPage).stops() &&
         !AskYesNo(job.r, "Use alternative line drawing characters", job.o.print.AltLineChars)
              .stops();
}

Printer& ThePrinter(OutputState& o) {
  if (!o.printer) o.printer = MakeCupsPrinter();
  return *o.printer;
}

void EndJob(Viewer& r, OutputState& o, JobEnd end) {
  if (end == JobEnd::Lost) return ReportPrinterNotReady(r);
  if (end == JobEnd::Done || end == JobEnd::Cancelled) RestoreInstructionBar(r);
  if (end == JobEnd::Done) o.range.BlockOutput = false;
}

}  // namespace

void PrintText(Viewer& r, OutputState& o) {
  Printer& printer = ThePrinter(o);
  if (!printer.Ready()) return ReportPrinterNotReady(r);
  PrintJob job{r, o, printer};
  if (!AskJobQuestions(job)) return;
  ShowPrinting(r);
  if (!StartPrinterJob(job)) return ReportPrinterNotReady(r);
  EndJob(r, o, RunJob(job));
}

}  // namespace tome
