// Moving the page by one line and sideways by eight columns. The terminal
// still sees a one-line move as a scroll: its painter finds the shifted rows.
#include "viewer/page.h"
#include "viewer/view.h"

namespace tome {

namespace {

// While the block follows the view its highlight moves on every row: the
// page is drawn afresh.
void AfterLineMove(Viewer& r) {
  UpdateMarkedBlock(r);
  if (r.view.MarkingActive) return ForgetFound(r);
  KeepFoundInView(r);
}

}  // namespace

void ScrollUpLine(Viewer& r) {
  if (TopOffset(r.view) == 0) return;
  --r.view.TopLine;
  AfterLineMove(r);
}

void ScrollDownLine(Viewer& r) {
  if (PageEndLine(r) >= LineCount(r)) return;
  ++r.view.TopLine;
  AfterLineMove(r);
}

void ScrollLeftStep(Viewer& r) {
  r.view.HScroll = r.view.HScroll < 8 ? 0 : static_cast<Byte>(r.view.HScroll - 8);
  ForgetFound(r);
}

void ScrollRightStep(Viewer& r) {
  if (r.view.HScroll > kMaxHScrollBeforeStep) return;
  r.view.HScroll = static_cast<Byte>(r.view.HScroll + 8);
  ForgetFound(r);
}

}  // namespace tome
