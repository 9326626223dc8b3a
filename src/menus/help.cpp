// The help window.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "menus/help.h"
#include "menus/help_text.h"
#include "viewer/bars.h"
#include "viewer/info.h"
#include "viewer/modal.h"
#include "viewer/page.h"

namespace tome {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

constexpr Byte kKeyNameFg = 14;
// Enough of any help file to fill the tallest screen; the rest is not shown
// (nor read to tell its encoding).
constexpr std::size_t kMostRead = 256 * 1024;

std::string ReadHelpFile(std::FILE* f) {
  std::string contents;
  char chunk[4096];
  while (contents.size() < kMostRead) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, f);
    contents.append(chunk, got);
    if (got < sizeof chunk) break;
  }
  return contents;
}

// Writes text from col on, no further than the frame in the last column.
int WriteClipped(Viewer& r, int col, int row, Byte attr, std::string_view text) {
  WriteAt(r.console, col, row, attr, text.substr(0, std::max(0, ScreenCols(r) - col)));
  return col + static_cast<int>(text.size());
}

void ShowHelpLine(Viewer& r, std::string_view rest, int row, Byte fg, Byte bg) {
  int col = 2;
  const std::size_t colon = rest.find(':');
  if (colon != std::string_view::npos) {
    col = WriteClipped(r, col, row, MakeAttr(kKeyNameFg, bg), rest.substr(0, colon + 1));
    rest.remove_prefix(colon + 1);
  }
  WriteClipped(r, col, row, MakeAttr(fg, bg), rest);
}

File OpenHelpFile(const HelpState& h) {
  return File(std::fopen(h.HelpFilePath.c_str(), "rb"), &std::fclose);
}

// The file found at start-up, else the text built in; false: neither.
bool HelpText(const HelpState& h, std::string& text) {
  if (!HelpFileFound(h)) {
    text = h.BuiltIn;
    return !text.empty();
  }
  const File f = OpenHelpFile(h);
  if (f) text = ReadHelpFile(f.get());
  return f != nullptr;
}

// The frame, and in it as many lines of the file's text as the screen holds.
void ShowHelpFile(Viewer& r, const std::string& text) {
  Byte fg = 0, bg = 0;
  PopupColours(r, fg, bg);
  const int rows = ScreenRows(r);
  FillRect(r.console, 1, 1, ScreenCols(r), rows, fg, bg, ' ');
  DrawBox(r.console, 1, 1, ScreenCols(r), rows, fg, bg, 1);
  WriteCentred(r, 1, ScreenCols(r), 1, MakeAttr(kKeyNameFg, bg), " Help ");
  const std::vector<std::string> lines = HelpLines(text, rows - 4);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    ShowHelpLine(r, lines[n], static_cast<int>(n) + 3, fg, bg);
  }
  WriteCentred(r, 1, ScreenCols(r), rows, MakeAttr(kKeyNameFg, bg), " Press any key ");
}

// The window covers the screen; a resize shows the text read once.
Key AwaitHelpKey(Viewer& r, const std::string& text) {
  const DrawScope window(
      r.console, [&] { ShowHelpFile(r, text); }, DrawScope::Covers::Whole);
  return WaitKey(r.console);
}

}  // namespace

Key ShowHelp(Viewer& r, const HelpState& h) {
  constexpr std::string_view kNotFound = "Cannot find HELP.DOC";
  std::string text;
  if (!HelpText(h, text)) return ShowMessage(r, kNotFound);
  ShowHelpFile(r, text);
  const Key key = AwaitHelpKey(r, text);
  if (!key.stops()) ReturnToPage(r);
  return key;
}

}  // namespace tome
