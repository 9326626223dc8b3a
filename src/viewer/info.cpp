// The information window and the bookmark.
#include "viewer/info.h"

#include "viewer/bars.h"
#include "viewer/modal.h"
#include "viewer/page.h"
#include "viewer/view.h"

namespace tome {

void PopupColours(const Viewer& r, Byte& fg, Byte& bg) {
  const bool colour = ColourDisplay(r.console);
  fg = colour ? 15 : 7;
  bg = colour ? 1 : 0;
}

namespace {

void DrawInfoWindow(Viewer& r) {
  Byte fg = 0, bg = 0;
  PopupColours(r, fg, bg);
  DrawPanel(r.console, 8, 6, 72, 20, fg, bg, 1);
  r.console.CurrentAttr = MakeAttr(fg, bg);
  for (int i = 1; i <= Header(r).InfoLineCount; ++i) {
    WriteCentredFgBg(r.console, 10, 70, i + 7, fg, bg, InfoLineAt(Header(r), i));
  }
}

}  // namespace

// A scope over the page and nothing saved under it: once it is closed the
// command loop's pass draws the page where it stood.
void ShowInfoWindow(Viewer& r) {
  const DrawScope window(r.console, [&r] { DrawInfoWindow(r); });
  DrawInfoWindow(r);
  if (WaitKey(r.console).stops()) return;
  UseNormalAttr(r);
}

void SetBookmark(Viewer& r) {
  ViewState& v = r.view;
  v.BookmarkTopLine = v.TopLine;
  v.BookmarkHScroll = v.HScroll;
}

void ReturnToBookmark(Viewer& r) {
  ViewState& v = r.view;
  if (v.BookmarkTopLine == 0) return;
  v.TopLine = v.BookmarkTopLine;
  v.HScroll = static_cast<Byte>(v.BookmarkHScroll);
  UpdateMarkedBlock(r);
  ForgetFound(r);
}

}  // namespace tome
