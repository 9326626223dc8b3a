/*
 * Prepares the viewer in a fixed order: settings are copied out of the document header, the screen
 * is taken over, the scheme is chosen, and only then are attributes and page set up. A scheme
 * choice that ends the run skips those last steps. Titles are trimmed and padded in the settings,
 * not in the header.
 */
#include "viewer/start.h"

#include <algorithm>

#include "viewer/bars.h"
#include "viewer/colours.h"
#include "viewer/screen.h"

namespace tome {

namespace {

// Titles beyond the record's 56 are not read, whatever the count says.
int TitleCount(const Viewer& r) {
  return std::min<int>(Header(r).SectionTitleCount, kMaxTitledSections);
}

// Attributes that depend on the display, once the scheme is chosen.
void SetDisplayAttrs(Viewer& r) {
  if (ColourDisplay(r.console)) {
    r.colours.FoundAttr = MakeAttr(0, 3);
    SetPromptAttr(r);
  } else {
    r.colours.FoundAttr = MakeAttr(0, 7);
    r.colours.PromptAttr = MakeAttr(15, 0);
  }
}

void SetColours(Viewer& r) {
  r.start.SavedAttr = r.console.CurrentAttr;
  r.view.HScroll = 0;
  UseNormalAttr(r);
  SetDisplayAttrs(r);
  AdjustMarkAttr(r);
}

void SetUpPage(Viewer& r) {
  FillRect(r.console, 1, 1, ScreenCols(r), ScreenRows(r), 7, 0, ' ');
  CursorOff(r.console);
  r.view.TopLine = 1;
  r.MarginText.assign(MarginWidth(Header(r)), ' ');
  // Trimming comes first because it finds the width that padding fills to: titles of 3 and 7
  // characters give 7, and the shorter one gains four blanks.
  r.settings.SectionTitleWidth = TrimSectionTitles(r);
  PadSectionTitles(r);
}

}  // namespace

bool StartView(Viewer& r) {
  CopyDocSettings(r);
  // Saved before ChooseScheme, so GiveScreenBack has an attribute to restore even when the run
  // ends there.
  r.start.SavedAttr = r.console.CurrentAttr;
  InitScreen(r);
  r.view.BookmarkTopLine = 0;
  if (!ChooseScheme(r)) {
    RequestExit(r, 0);
    return false;
  }
  SetColours(r);
  SetUpPage(r);
  return true;
}

void CopyDocSettings(Viewer& r) {
  DocSettings& s = r.settings;
  s.SchemeNumber = Header(r).SchemeNumber;
  s.MenuStyle = Header(r).MenuStyle;
  for (std::size_t i = 0; i < kMaxTitledSections; ++i)
    s.SectionTitles[i] = Header(r).SectionTitles[i];
}

Byte TrimSectionTitles(Viewer& r) {
  Byte widest = 0;
  for (int i = 1; i <= TitleCount(r); ++i) {
    PString<40>& title = r.settings.SectionTitles[i - 1];
    title.len = static_cast<Byte>(title.view().size());
    while (title.len > 0 && title.chars[title.len - 1] == ' ') --title.len;
    widest = std::max(widest, title.len);
  }
  return widest;
}

void PadSectionTitles(Viewer& r) {
  const Byte width = r.settings.SectionTitleWidth;
  for (int i = 1; i <= TitleCount(r); ++i) {
    PString<40>& title = r.settings.SectionTitles[i - 1];
    // Needs a width no smaller than the title's length, which holds when the width comes from
    // TrimSectionTitles.
    std::fill(title.chars + title.len, title.chars + width, Byte{' '});
    title.len = std::max(title.len, width);
  }
}

}  // namespace tome
