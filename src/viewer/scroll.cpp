// Moving the page by one line (a scroll of the text rows and one new line)
// and sideways by eight columns.
#include "viewer/page.h"
#include "viewer/view.h"

namespace tome {

void ScrollText(Viewer& r, bool down) {
  Console& c = r.console;
  c.CurrentAttr = r.colours.NormalAttr;
  Window(c, 1, 2, kScreenCols, ScreenRows(r) - 1);
  CursorTo(c, 1, 1);
  if (down) {
    InsLine(c);
  } else {
    DelLine(c);
  }
  Window(c, 1, 1, kScreenCols, ScreenRows(r));
}

void ScrollUpLine(Viewer& r) {
  ViewState& v = r.view;
  if (TopOffset(v) == 0) return;
  ScrollText(r, true);
  --v.TopLine;
  UpdateMarkedBlock(r);
  // While the block follows the view its highlight moves on every row.
  if (v.MarkingActive) return RedrawPage(r);
  DrawLine(r, v.TopLine, 2);
}

void ScrollDownLine(Viewer& r) {
  ViewState& v = r.view;
  if (TopOffset(v) + ScreenRows(r) - 2 >= LineCount(r)) return;
  ++v.TopLine;
  UpdateMarkedBlock(r);
  ScrollText(r, false);
  if (v.MarkingActive) return RedrawPage(r);
  DrawLine(r, static_cast<Word>(TopOffset(v) + ScreenRows(r) - 2), ScreenRows(r) - 1);
}

void ScrollLeftStep(Viewer& r) {
  r.view.HScroll = r.view.HScroll < 8 ? 0 : static_cast<Byte>(r.view.HScroll - 8);
  RedrawPage(r);
}

void ScrollRightStep(Viewer& r) {
  if (r.view.HScroll > kMaxHScrollBeforeStep) return;
  r.view.HScroll = static_cast<Byte>(r.view.HScroll + 8);
  RedrawPage(r);
}

}  // namespace tome
