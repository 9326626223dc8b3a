// The help window.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "menus/help.h"
#include "viewer/bars.h"
#include "viewer/info.h"
#include "viewer/modal.h"
#include "viewer/page.h"

namespace tome {

namespace {

constexpr std::size_t kMaxHelpLine = 255;
constexpr int kEndOfFile = 0x1A;
constexpr Byte kKeyNameFg = 14;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Reads one line into `line`; false at the end of the file or after a read
// error. A line ends at LF, CR or CR LF; 1Ah ends the file.
bool ReadHelpLine(std::FILE* f, std::string& line) {
  line.clear();
  int ch = std::getc(f);
  if (ch == EOF || ch == kEndOfFile) return false;
  while (ch != EOF && ch != '\n' && ch != '\r' && ch != kEndOfFile) {
    if (line.size() < kMaxHelpLine) line += static_cast<char>(ch);
    ch = std::getc(f);
  }
  if (ch == '\r') {
    ch = std::getc(f);
    if (ch != '\n' && ch != EOF) std::ungetc(ch, f);
  } else if (ch == kEndOfFile) {
    std::ungetc(ch, f);
  }
  return !std::ferror(f);
}

// Writes text from col on, no further than column 80.
int WriteClipped(Reader& r, int col, int row, Byte attr, std::string_view text) {
  WriteAt(r.console, col, row, attr, text.substr(0, std::max(0, kScreenCols + 1 - col)));
  return col + static_cast<int>(text.size());
}

void ShowHelpLine(Reader& r, int row, Byte fg, Byte bg) {
  std::string_view rest = r.LineBuffer;
  int col = 2;
  const std::size_t colon = rest.find(':');
  if (colon != std::string_view::npos) {
    col = WriteClipped(r, col, row, MakeAttr(kKeyNameFg, bg), rest.substr(0, colon + 1));
    rest.remove_prefix(colon + 1);
  }
  WriteClipped(r, col, row, MakeAttr(fg, bg), rest);
}

File OpenHelpFile(const Reader& r) {
  return File(std::fopen(r.help.HelpFilePath.c_str(), "rb"), &std::fclose);
}

// The frame, and in it the lines of `f` (none without a file).
void ShowHelpFile(Reader& r, std::FILE* f) {
  Byte fg = 0, bg = 0;
  PopupColours(r, fg, bg);
  const int rows = r.view.ScreenRows;
  FillRect(r.console, 1, 1, kScreenCols, rows, fg, bg, ' ');
  DrawBox(r.console, 1, 1, kScreenCols, rows, fg, bg, 1);
  WriteCentred(r, 1, kScreenCols, 1, MakeAttr(kKeyNameFg, bg), " Help ");
  for (int n = 1; f != nullptr && n <= rows - 4 && ReadHelpLine(f, r.LineBuffer); ++n)
    ShowHelpLine(r, n + 2, fg, bg);
  WriteCentred(r, 1, kScreenCols, rows, MakeAttr(kKeyNameFg, bg), " Press any key ");
}

}  // namespace

void HelpWindow(Reader& r) {
  constexpr std::string_view kNotFound = "Cannot find HELP.DOC";
  if (!r.help.HelpFileFound) return ShowMessage(r, kNotFound);
  File f = OpenHelpFile(r);
  if (!f) return ShowMessage(r, kNotFound);
  ShowHelpFile(r, f.get());
  f.reset();
  // The window covers the screen: a resize reads the file again for it.
  const Key key = AwaitKey(r, [&r] { ShowHelpFile(r, OpenHelpFile(r).get()); });
  if (key.stops()) return;
  r.LastKey = key.code;
  DrawInstructionBar(r);
  RedrawPage(r);
}

}  // namespace tome
