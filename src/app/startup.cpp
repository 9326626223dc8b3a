// Start-up and shut-down of the reader.
#include "app/startup.h"

#include <algorithm>
#include <cstdio>

#include "app/commands.h"
#include "menus/help.h"
#include "menus/section_menu.h"
#include "programs/swap.h"
#include "viewer/bars.h"
#include "viewer/colours.h"
#include "viewer/modal.h"
#include "viewer/page.h"
#include "viewer/screen.h"

namespace tome {

namespace {

// Titles beyond the record's 56 are not read, whatever the count says.
int TitleCount(const Reader& r) {
  return std::min<int>(Header(r).SectionTitleCount, kMaxTitledSections);
}
constexpr int kBreakExitCode = 255;

// Attributes that depend on the display, once the scheme is chosen.
void SetDisplayAttrs(Reader& r) {
  if (ColourDisplay(r.console)) {
    r.colours.FoundAttr = MakeAttr(0, 3);
    SetPromptAttr(r);
  } else {
    r.colours.FoundAttr = MakeAttr(0, 7);
    r.colours.PromptAttr = MakeAttr(15, 0);
  }
}

void ResetSearchAndFile(Reader& r) {
  r.search.SearchText.clear();
  r.file.LastFileName.clear();
  r.view.HScroll = 0;
}

void ShowFirstScreen(Reader& r) {
  r.view.TopLine = 1;
  r.MenuSelection = 1;
  r.MarginText.assign(MarginWidth(Header(r)), ' ');
  r.settings.SectionTitleWidth = TrimSectionTitles(r);
  PadSectionTitles(r);
  if (Header(r).SectionTitleCount < 2) return Redraw(r);
  ShowSectionMenu(r);
  if (!Stopping(r)) Redraw(r);
}

}  // namespace

void RunViewer(Reader& r) {
  StartSwapModule(r);
  StartViewer(r);
  if (!Stopping(r)) CommandLoop(r);
  EndViewer(r);
}

void EndViewer(Reader& r) {
  Console& c = r.console;
  while (c.PopupDepth > 0 || c.PopupOverflow > 0) PopupClose(c);
  SwapExitHandler(r);
  Shutdown(r);
  if (c.stop == StopRequest::Quit) r.exitCode = 0;
  if (c.stop != StopRequest::Break) return;
  // Once the terminal is given back, so that it stands on the normal screen.
  std::fputs("^C\r\n", stdout);
  std::fflush(stdout);
  r.exitCode = kBreakExitCode;
}

void StartViewer(Reader& r) {
  CopyDocSettings(r);
  r.start.SavedAttr = r.console.CurrentAttr;
  InitScreen(r);
  r.search.GlobalSearch = true;
  r.view.BookmarkTopLine = 0;
  if (!ChooseScheme(r)) return RequestExit(r, 0);
  r.start.SavedAttr = r.console.CurrentAttr;
  ResetSearchAndFile(r);
  UseNormalAttr(r);
  SetDisplayAttrs(r);
  AdjustMarkAttr(r);
  LocateHelpFile(r);
  FillRect(r.console, 1, 1, kScreenCols, ScreenRows(r), 7, 0, ' ');
  CursorOff(r.console);
  ShowFirstScreen(r);
}

void CopyDocSettings(Reader& r) {
  DocSettings& s = r.settings;
  s.SchemeNumber = Header(r).SchemeNumber;
  s.MenuStyle = Header(r).MenuStyle;
  for (std::size_t i = 0; i < kMaxTitledSections; ++i)
    s.SectionTitles[i] = Header(r).SectionTitles[i];
}

Byte TrimSectionTitles(Reader& r) {
  Byte widest = 0;
  for (int i = 1; i <= TitleCount(r); ++i) {
    PString<40>& title = r.settings.SectionTitles[i - 1];
    title.len = static_cast<Byte>(title.view().size());
    while (title.len > 0 && title.chars[title.len - 1] == ' ') --title.len;
    widest = std::max(widest, title.len);
  }
  return widest;
}

void PadSectionTitles(Reader& r) {
  const Byte width = r.settings.SectionTitleWidth;
  for (int i = 1; i <= TitleCount(r); ++i) {
    PString<40>& title = r.settings.SectionTitles[i - 1];
    std::fill(title.chars + title.len, title.chars + width, Byte{' '});
    title.len = std::max(title.len, width);
  }
}

void Shutdown(Reader& r) {
  GiveScreenBack(r);
  if (r.console.backend != nullptr) r.console.backend->Shutdown();
}

}  // namespace tome
