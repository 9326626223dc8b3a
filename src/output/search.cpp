// Find and repeat: the dialogue of a new search, the scan of the range with
// the keyboard polled, the placement of the found line and its highlight.
#include <algorithm>
#include <string>

#include "doc/line_find.h"
#include "doc/line_walk.h"
#include "output/dialogs.h"
#include "output/output.h"
#include "platform/file_map.h"
#include "viewer/bars.h"
#include "viewer/modal.h"
#include "viewer/moves.h"
#include "viewer/page.h"
#include "viewer/view.h"

namespace tome {

namespace {

constexpr std::size_t kSearchTextCapacity = 80;
constexpr unsigned kPollEvery = 80;  // lines between keyboard checks and progress figures
// Lines between drops of the large form's pages the scan has read: clean
// pages of the program's file, read again if wanted, so that a search of
// the whole manual does not leave all of it resident.
constexpr unsigned kDropEvery = 4000;
constexpr int kProgressCol = 13;    // between the brackets of " Searching (    ) "
constexpr LineNo kFoundAbove = 10;  // lines above the found one: it stands on row 12
constexpr int kFailureMs = 1500;

enum class Outcome { Searching, Found, NotFound, Abandoned, Stopped };

struct ScanResult {
  Outcome outcome = Outcome::NotFound;
  LineNo line = 0;      // the found line
  std::size_t pos = 0;  // where the text starts in it, 0-based
};

struct FailureMessage {
  bool repeat, global;
  std::string_view text;
};

constexpr FailureMessage kFailureMessages[] = {
    {false, true, "- Global search unsuccessful -"},
    {false, false, "- Local search unsuccessful -"},
    {true, true, "- Repeat (global) search unsuccessful -"},
    {true, false, "- Repeat (local) search unsuccessful -"},
};

int BarRow(const Viewer& r) {
  return ScreenRows(r);
}

LetterQuestion ScopeQuestion(const SearchState& s) {
  return {" <G>lobal or <L>ocal search? ", s.GlobalSearch ? Byte{'G'} : Byte{'L'}, "GL\x1b"};
}

void SetSearchRange(Viewer& r, SearchState& s) {
  s.SearchFirst = s.GlobalSearch ? LineNo{1} : CurrentSectionFirst(r);
  s.SearchLast = s.GlobalSearch ? LineCount(r) : CurrentSectionLast(r);
}

// G or L sets the scope, Enter keeps it; the range follows either way, so
// that after Esc a repeat looks for the new text there.
void TakeScope(Viewer& r, SearchState& s, Byte letter) {
  if (letter != key::kEsc) s.GlobalSearch = letter == 'G';
  RestoreInstructionBar(r);
  SetSearchRange(r, s);
}

// The questions of a new search; false when no scan follows.
bool SearchDialogue(Viewer& r, SearchState& s) {
  const TextAnswer text = AskText(r, "Text to find: ", s.SearchText);
  if (text.ended.stops()) return false;
  s.SearchText = text.text.substr(0, kSearchTextCapacity);
  if (Cancelled(text)) return false;  // AskText has drawn the bar again
  const Key scope = AskLetter(r, ScopeQuestion(s));
  if (scope.stops()) return false;
  TakeScope(r, s, scope.code);
  return scope.code != key::kEsc;
}

void ShowSearching(Viewer& r) {
  WriteAt(r.console, 1, BarRow(r), r.colours.PromptAttr, " Searching (    ) ");
}

// 100 * part / whole rounded to the nearest, halves up; part >= 0.
int RoundedPercent(int part, int whole) {
  return (200 * part + whole) / (2 * whole);
}

// A repeat may resume before the range that a later search set: there the
// figure stays at 0 rather than run over the bracket.
void ShowProgress(Viewer& r, const SearchState& s, unsigned line) {
  const int first = static_cast<int>(s.SearchFirst);
  const int whole = static_cast<int>(s.SearchLast) - first + 1;
  const int done = std::max(static_cast<int>(line) - first, 0);
  std::string p = std::to_string(RoundedPercent(done, whole));
  if (p.size() < 3) p.insert(0, 3 - p.size(), ' ');
  WriteAt(r.console, kProgressCol, BarRow(r), r.colours.PromptAttr, p + "%");
}

// A key typed during the scan: Esc abandons it, any other is dropped.
Outcome PollScanKey(Viewer& r) {
  const std::optional<Key> key = TypedKey(r, [&] { ShowSearching(r); });
  if (!key) return Outcome::Searching;
  if (key->stops()) return Outcome::Stopped;
  return *key == Plain(key::kEsc) ? Outcome::Abandoned : Outcome::Searching;
}

LineNo StartLine(const SearchState& s, bool repeat) {
  if (!repeat) return s.SearchFirst;
  return s.SearchResume == 0 ? LineNo{1} : s.SearchResume;
}

bool Checkpoint(unsigned line, LineNo start, bool repeat) {
  return line % kPollEvery == 0 && !(repeat && line == start);
}

ScanResult ScanLines(Viewer& r, const SearchState& s, bool repeat) {
  LineFinder finder(r.doc, UpperString(s.SearchText));
  const LineNo start = StartLine(s, repeat);
  for (unsigned line = start; line <= s.SearchLast; ++line) {
    if (Checkpoint(line, start, repeat)) {
      if (const Outcome o = PollScanKey(r); o != Outcome::Searching) return {o};
      ShowProgress(r, s, line);
      if (line % kDropEvery == 0) DropMappedPages(r.doc.large.mapped);
    }
    const std::size_t pos = finder.Find(static_cast<LineNo>(line));
    if (pos != std::string::npos) return {Outcome::Found, static_cast<LineNo>(line), pos};
  }
  return {Outcome::NotFound};
}

// The found line on row 12, or lower when it is among the first ten.
LineNo FoundTop(LineNo line) {
  return line > kFoundAbove ? line - kFoundAbove : 1;
}

void ShowMatch(Viewer& r, SearchState& s, const ScanResult& found) {
  s.SearchResume = static_cast<LineNo>(found.line + 1);
  MoveView(r, FoundTop(found.line));
  const ColumnSpan span = TextColumns(r.doc, found.line, found.pos, s.SearchText.size());
  if (span.from < span.to) r.view.Found = {found.line, span.from, span.to};
}

void ReportSearchFailure(Viewer& r, const SearchState& s, bool repeat) {
  for (const FailureMessage& m : kFailureMessages) {
    if (m.repeat == repeat && m.global == s.GlobalSearch)
      WriteCentredFgBg(r.console, 1, ScreenCols(r), BarRow(r), 14, 0, m.text);
  }
}

void ReportNoMatch(Viewer& r, const SearchState& s, bool repeat) {
  ClearBar(r);
  ReportSearchFailure(r, s, repeat);
  Delay(r.console, kFailureMs);
}

// The scan, from the range's start or for a repeat from after the last match.
void Search(Viewer& r, SearchState& s, bool repeat) {
  UpdateMarkedBlock(r);
  ShowSearching(r);
  const ScanResult result = ScanLines(r, s, repeat);
  if (result.outcome == Outcome::Stopped) return;
  if (result.outcome == Outcome::Abandoned) return ForgetFound(r);
  if (result.outcome == Outcome::Found) ShowMatch(r, s, result);
  if (result.outcome == Outcome::NotFound) ReportNoMatch(r, s, repeat);
}

}  // namespace

void FindText(Viewer& r, SearchState& s) {
  if (SearchDialogue(r, s)) Search(r, s, false);
}

void RepeatSearch(Viewer& r, SearchState& s) {
  Search(r, s, true);
}

}  // namespace tome
