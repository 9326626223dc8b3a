// The page moves of the main loop, the section keys and marking.
#include "viewer/moves.h"

#include "viewer/page.h"
#include "viewer/view.h"

namespace tome {

namespace {

// Lines a page move advances: one line of the old page stays in view.
LineNo PageStep(const Viewer& r) {
  return static_cast<LineNo>(ScreenRows(r) - 3);
}

LineNo Start(const Viewer& r, int i) {
  return SectionStart(r.doc, i);
}

}  // namespace

void MoveView(Viewer& r, LineNo topLine) {
  r.view.TopLine = topLine;
  UpdateMarkedBlock(r);
  ForgetFound(r);
}

void PageDown(Viewer& r) {
  if (r.view.TopLine + PageStep(r) < LineCount(r)) MoveView(r, r.view.TopLine + PageStep(r));
}

void PageUp(Viewer& r) {
  if (TopOffset(r.view) == 0) return;
  const bool nearTop = r.view.TopLine < PageStep(r) + 1;
  MoveView(r, nearTop ? 1 : r.view.TopLine - PageStep(r));
}

void FirstPage(Viewer& r) {
  MoveView(r, 1);
}

void LastPage(Viewer& r) {
  if (LineCount(r) > PageStep(r) + 1) MoveView(r, LineCount(r) - PageStep(r));
}

// Above the first section start "+" goes to the first section.
void NextSection(Viewer& r) {
  const int s = Header(r).SectionCount;
  if (s == 0) return;
  if (r.view.TopLine < Start(r, 1)) return MoveView(r, Start(r, 1));
  CurrentSectionFirst(r);
  if (r.view.SectionIndex < s) MoveView(r, Start(r, r.view.SectionIndex + 1));
}

// Above the first section start "-" goes to line 1.
void PreviousSection(Viewer& r) {
  const int s = Header(r).SectionCount;
  if (s <= 1 || r.view.TopLine < Start(r, 1)) return MoveView(r, 1);
  CurrentSectionFirst(r);
  const int i = r.view.SectionIndex;
  LineNo top = Start(r, i);
  if (top == r.view.TopLine) top = i > 1 ? Start(r, i - 1) : r.view.TopLine;
  MoveView(r, top);
}

void MarkBlock(Viewer& r) {
  ViewState& v = r.view;
  if (v.BlockMarked) {
    v.BlockMarked = false;
  } else {
    v.BlockMarked = true;
    v.MarkingActive = true;
    v.BlockAnchor = BottomLine(r);
    v.BlockStart = v.BlockEnd = v.BlockAnchor;
  }
  ForgetFound(r);
}

}  // namespace tome
