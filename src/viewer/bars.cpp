// The two bars, the position indicator and the section title.
#include "viewer/bars.h"

#include "viewer/modal.h"
#include "viewer/view.h"

namespace tome {

namespace {

// Draws the reader's top and bottom rows and the messages shown there. The title bar and key hints
// go down first; UpdatePosition then writes the line number and percentage into the blanks left
// for them and picks the section title from TopLine. Showing a section title rebuilds the title
// bar, with r.LineBuffer holding the trimmed title. A message is written over the bottom row until
// a key other than a stop brings the bars back.
constexpr int kIndicatorCol = 4;
constexpr std::size_t kOutputPartWidth = 19;

std::string_view TitleBarRight(const Viewer& r) {
  if (Header(r).SectionTitleCount == 0) return " <H>elp, <I>nfo ";
  if (r.start.HelpFileFound) return " F1, <M>enu, <I>nfo ";
  return "<M>enu, <I>nfo ";
}

std::string_view OutputPart(const Viewer& r) {
  switch (PermissionOf(Header(r))) {
    case OutputPermission::None:
      return "";
    case OutputPermission::Print:
      return "<P>rint, ";
    default:
      return "<P>rint, <T>o file,";
  }
}

std::string InstructionBarText(const Viewer& r) {
  std::string o(OutputPart(r));
  o.resize(kOutputPartWidth, ' ');
  return " L: " + std::string(10, ' ') + "\x18/\x19, PgUp/Dn,Hm,End, <F>ind, <R>epeat, " + o +
         " <Q>uit ";
}

void DrawTitleBar(Viewer& r) {
  const std::string_view right = TitleBarRight(r);
  const std::string_view title = Header(r).DocTitle.view();
  const int gap = ScreenCols(r) - static_cast<int>(right.size() + title.size());
  WriteAt(r.console, 1, 1, r.colours.BarAttr,
          std::string(title) + FillString(' ', gap) + std::string(right));
}

// The current section: the last one whose start is not below TopLine.
int CurrentTitledSection(const Viewer& r, int n) {
  for (int i = 1; i < n; ++i) {
    if (SectionStart(r.doc, i + 1) > r.view.TopLine) return i;
  }
  return n;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

void DrawMessage(Viewer& r, std::string_view text) {
  const auto cols = static_cast<std::size_t>(ScreenCols(r));
  std::string bar = "  " + std::string(text.substr(0, cols)) + ".  Press any key.  ";
  bar.resize(std::min(bar.size(), cols));
  WriteAt(r.console, 1, ScreenRows(r), r.colours.PromptAttr, bar);
}

}  // namespace

// With sections the title bar comes with the indicator, which draws it
// afresh for the section title.
void DrawInstructionBar(Viewer& r) {
  if (Header(r).SectionTitleCount == 0) DrawTitleBar(r);
  RestoreInstructionBar(r);
  ShowCurrentSection(r);
}

void RestoreInstructionBar(Viewer& r) {
  WriteCentred(r, 1, kScreenCols, ScreenRows(r), r.colours.BarAttr, InstructionBarText(r));
  WriteAt(r.console, kScreenCols + 1, ScreenRows(r), r.colours.BarAttr,
          FillString(' ', ExtraCols(r)));
  DrawIndicator(r);
}

void DrawIndicator(Viewer& r) {
  const LineNo last = BottomLine(r);
  const double share = static_cast<double>(last) / LineCount(r);
  // Rounded half up without libm, which the reader does not link; x - whole is exact.
  const double x = share * 100;
  const auto whole = static_cast<unsigned>(x);
  const unsigned percent = whole + (x - whole >= 0.5 ? 1 : 0);
  WriteAt(r.console, kIndicatorCol, ScreenRows(r), r.colours.BarAttr,
          NumberText(last, 5) + NumberText(percent, 4) + "%");
}

void ShowCurrentSection(Viewer& r) {
  const int n = Header(r).SectionTitleCount;
  if (n > 0) ShowSectionTitle(r, CurrentTitledSection(r, n));
}

void ShowSectionTitle(Viewer& r, int k) {
  const int titleLength = static_cast<int>(Header(r).DocTitle.view().size());
  int start = titleLength + 3;
  // The bar's right part stands at the right edge, its room ends with it.
  const int end = (r.start.HelpFileFound ? kTitleRoomEndWithHelp : kTitleRoomEnd) + ExtraCols(r);
  const std::string title(TrimBlanks(SectionTitle(r, k)));
  const int length = static_cast<int>(title.size());
  if (length + start >= end - 1 && titleLength >= 10) --start;
  // The bar afresh first: a title too long for its room runs on over the
  // right end, and none may stay behind once a shorter one stands there.
  DrawTitleBar(r);
  WriteCentred(r, start, end, 1, r.colours.BarAttr, "\x15-" + title);
}

Key ShowMessage(Viewer& r, std::string_view text) {
  DrawMessage(r, text);
  const DrawScope message(r.console, [&] { DrawMessage(r, text); });
  const Key key = WaitKey(r.console);
  if (!key.stops()) RestoreInstructionBar(r);
  return key;
}

void WriteHere(Viewer& r, std::string_view text) {
  const int col = CursorCol(r.console);
  const int row = CursorRow(r.console);
  WriteAt(r.console, col, row, r.console.CurrentAttr, text);
  CursorTo(r.console, col + static_cast<int>(text.size()), row);
}

void WriteCentred(Viewer& r, int left, int right, int row, Byte attr, std::string_view text) {
  WriteCentred(r.console, left, right, row, attr, text);
}

std::string NumberText(unsigned value, unsigned width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

void UseNormalAttr(Viewer& r) {
  r.console.CurrentAttr = r.colours.NormalAttr;
}

}  // namespace tome
