// Start-up and shut-down of the reader.
#include "app/startup.h"

#include <algorithm>
#include <cstdio>

#include "app/commands.h"
#include "menus/help.h"
#include "menus/section_menu.h"
#include "viewer/bars.h"
#include "viewer/colours.h"
#include "viewer/modal.h"
#include "viewer/page.h"

namespace tome {

namespace {

constexpr Byte kColourTextMode = 3;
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
  r.search.SearchLine = 1;
  r.search.SearchText.clear();
  r.LastFileName.clear();
  r.view.HScroll = 0;
}

void ShowFirstScreen(Reader& r) {
  r.view.TopLine = 1;
  r.view.TopOffset = 0;
  r.MenuSelection = 1;
  r.MarginText.assign(std::min<int>(Header(r).LeftMargin, kScreenCols), ' ');
  r.SectionTitleWidth = TrimSectionTitles(r);
  PadSectionTitles(r);
  if (Header(r).SectionTitleCount >= 2) return ShowSectionMenu(r);
  DrawInstructionBar(r);
  RedrawPage(r);
}

}  // namespace

void RunViewer(Reader& r) {
  StartViewer(r);
  if (!r.exitRequested && !Stopping(r)) CommandLoop(r);
  EndViewer(r);
}

void EndViewer(Reader& r) {
  Console& c = r.console;
  while (c.PopupDepth > 0 || c.PopupOverflow > 0) PopupClose(c);
  Shutdown(r);
  if (c.stop == StopRequest::Quit) r.exitCode = 0;
  if (c.stop != StopRequest::Break) return;
  // Once the terminal is given back, so that it stands on the normal screen.
  std::fputs("^C\r\n", stdout);
  std::fflush(stdout);
  r.exitCode = kBreakExitCode;
}

void StartViewer(Reader& r) {
  r.start.SavedAttr = r.console.CurrentAttr;
  InitScreen(r);
  r.search.GlobalSearch = true;
  r.view.BookmarkTopLine = 0;
  if (!ChooseScheme(r)) return RequestExit(r, 0);
  r.start.SavedAttr = r.console.CurrentAttr;
  r.view.LineCount = Header(r).LineCount.get();
  ResetSearchAndFile(r);
  UseNormalAttr(r);
  SetDisplayAttrs(r);
  AdjustMarkAttr(r);
  LocateHelpFile(r);
  FillRect(r.console, 1, 1, kScreenCols, r.view.ScreenRows, 7, 0, ' ');
  CursorOff(r.console);
  ShowFirstScreen(r);
}

void InitScreen(Reader& r) {
  if (VideoMode(r.console) > 7) r.console.videoMode = kColourTextMode;
  r.view.ScreenRows = static_cast<Byte>(r.console.ScreenRows);
  InitAdapterKind(r);
  CursorOff(r.console);
}

void InitAdapterKind(Reader& r) {
  const bool colour = ColourDisplay(r.console);
  r.start.AdapterKind = !colour ? 1 : EgaVgaPresent(r.console) ? 3 : 2;
  r.start.IsCga = r.start.AdapterKind == 2;
  BlinkOff(r.console, r.start.AdapterKind);
}

Byte TrimSectionTitles(Reader& r) {
  Byte widest = 0;
  for (int i = 1; i <= Header(r).SectionTitleCount; ++i) {
    PString<40>& title = SectionTitleRef(Header(r), i);
    title.len = static_cast<Byte>(title.view().size());
    while (title.len > 0 && title.chars[title.len - 1] == ' ') --title.len;
    widest = std::max(widest, title.len);
  }
  return widest;
}

void PadSectionTitles(Reader& r) {
  for (int i = 1; i <= Header(r).SectionTitleCount; ++i) {
    PString<40>& title = SectionTitleRef(Header(r), i);
    std::fill(title.chars + title.len, title.chars + r.SectionTitleWidth, Byte{' '});
    title.len = std::max(title.len, r.SectionTitleWidth);
  }
}

void Shutdown(Reader& r) {
  Console& c = r.console;
  BlinkOn(c, r.start.AdapterKind);
  CursorOn(c);
  c.CurrentAttr = r.start.SavedAttr;
  Window(c, 1, 1, kScreenCols, c.ScreenRows);
  ClrScr(c);
  if (c.backend != nullptr) c.backend->Shutdown();
}

}  // namespace tome
