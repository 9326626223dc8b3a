// What --check warns about: a manual that builds, but that its author would
// want to change before shipping it.
#include <algorithm>

#include "builder/build.h"
#include "builder/columns.h"

namespace tome {

namespace {

// The worst case of the reader's title bar: a help file was found.
constexpr int kSectionTitleEnd = kTitleRoomEndWithHelp;
constexpr int kKeyHintsFrom = kTitleRoomEndWithHelp + 1;

void Warn(Diagnostics& w, int line, std::string message) {
  w.push_back({line, 0, "warning: " + std::move(message)});
}

void WideLines(const Figures& f, Diagnostics& w) {
  if (f.wideLines == 0) return;
  Warn(w, f.widestLine,
       "the widest line, here, is " + std::to_string(f.widestColumns) + " columns wide; " +
           std::to_string(f.wideLines) + " in all are wider than the 80-column screen");
}

void KeptTabs(const Manual& m, Diagnostics& w) {
  std::size_t tabs = 0;
  int first = 0;
  for (const ManualLine& l : m.lines) {
    // Painted lines count as having no tabs, whatever bytes they hold. The one warning goes to the
    // first line with a tab and gives the total.
    std::size_t n = l.painted ? 0 : std::count(l.bytes.begin(), l.bytes.end(), '\t');
    if (n > 0 && tabs == 0) first = l.sourceLine;
    tabs += n;
  }
  if (tabs == 0) return;
  Warn(w, first,
       "a tab reaches past column 80 here (" + std::to_string(tabs) +
           " in all); a tab shows as 8 blanks wherever it stands, with no tab stops");
}

void SectionTitles(const Manual& m, Diagnostics& w) {
  const std::size_t room = SectionTitleRoom(m.title.size());
  std::size_t titled = 0;
  for (const ManualSection& s : m.sections) {
    titled += s.titled;
    std::size_t length = s.title.find_last_not_of(' ') + 1;
    if (s.titled && length > room)
      Warn(w, s.sourceLine,
           "the section title is " + std::to_string(length) +
               " characters long and covers the title bar's key hints; beside this document "
               "title " +
               std::to_string(room) + " fit");
  }
  auto first = std::find_if(m.sections.begin(), m.sections.end(),
                            [](const ManualSection& s) { return s.titled; });
  if (titled == 1)
    Warn(w, first->sourceLine,
         "only one titled section: the title bar offers <M>enu, but a section menu needs two");
}

// The command of a program line as the reader takes it: after the first
// ":", up to the first "]" that follows its first character.
std::string_view ProgramCommand(std::string_view t) {
  const std::size_t colon = t.find(':', kProgramTag.size());
  if (colon == std::string_view::npos) return {};
  const std::size_t close = t.find(']', colon + 2);
  return t.substr(colon + 1, close == std::string_view::npos ? 0 : close - colon - 1);
}

// The reader hands the command over as it stands, emphasis codes and all.
void MarkupInCommands(const Manual& m, Diagnostics& w) {
  for (const ManualLine& l : m.lines) {
    if (l.painted || !IsProgramLine(l.bytes)) continue;
    const std::string_view command = ProgramCommand(l.bytes);
    if (std::none_of(command.begin(), command.end(),
                     [](char c) { return IsEmphasisCode(Byte(c)); }))
      continue;
    Warn(w, l.sourceLine,
         "markup in the program line's command reaches the program as control bytes; the "
         "command is run as written, so keep it plain");
  }
}

constexpr std::size_t kFullPercent = 90;

void Fullness(const Figures& f, Diagnostics& w) {
  const struct {
    const char* what;
    std::size_t used, limit;
  } shares[] = {{"bytes of coded text", f.codedBytes, kMaxLargeTextBytes},
                {"lines", f.lines + f.menuLines, kMaxLargeLines}};
  for (const auto& s : shares) {
    const std::size_t percent = s.used * 100 / s.limit;
    if (percent < kFullPercent || s.used > s.limit) continue;
    Warn(w, 0,
         std::to_string(s.used) + " " + s.what + " of the " + std::to_string(s.limit) +
             " the format holds: " + std::to_string(percent) + "% full");
  }
}

}  // namespace

// Placed as the bar places it when a help file takes room too.
std::size_t SectionTitleRoom(std::size_t titleLength) {
  const int t = static_cast<int>(titleLength);
  for (int length = int{kSectionTitleChars}; length > 0; --length) {
    int start = t + 3;
    if (length + start >= kSectionTitleEnd - 1 && t >= 10) --start;
    if (start + length + 1 < kKeyHintsFrom) return static_cast<std::size_t>(length);
  }
  return 0;
}

Diagnostics Warnings(const Manual& m, const Figures& f) {
  Diagnostics w;
  WideLines(f, w);
  KeptTabs(m, w);
  SectionTitles(m, w);
  MarkupInCommands(m, w);
  Fullness(f, w);
  return w;
}

}  // namespace tome
