// Position arithmetic: bottom line, current section, marked block.
#include "viewer/view.h"

#include <algorithm>

namespace tome {

namespace {

// The first i in 1..s-1 whose section holds the top line, 0 when none does.
int SectionHolding(const Viewer& r, int s) {
  const LineNo top = r.view.TopLine;
  for (int i = 1; i < s; ++i) {
    if (SectionStart(r.doc, i) <= top && top < SectionStart(r.doc, i + 1)) return i;
  }
  return 0;
}

}  // namespace

LineNo PageEndLine(const Viewer& r) {
  return r.view.TopLine + static_cast<LineNo>(ScreenRows(r) - 3);
}

LineNo BottomLine(const Viewer& r) {
  return std::min(PageEndLine(r), LineCount(r));
}

LineNo CurrentSectionFirst(Viewer& r) {
  const int s = Header(r).SectionCount;
  if (s == 0) {
    r.view.SectionIndex = 0;
    return 1;
  }
  // Above the first start the current section is the first one.
  const int i = r.view.TopLine < SectionStart(r.doc, 1) ? 1 : SectionHolding(r, s);
  r.view.SectionIndex = static_cast<LineNo>(i == 0 ? s : i);
  return SectionStart(r.doc, i == 0 ? s : i);
}

LineNo CurrentSectionLast(const Viewer& r) {
  const int s = Header(r).SectionCount;
  LineNo last = LineCount(r);
  if (s > 1) {
    const int i = r.view.TopLine < SectionStart(r.doc, 1) ? 1 : SectionHolding(r, s);
    if (i > 0) last = SectionStart(r.doc, i + 1) - 1;
  }
  return std::min(last, LineCount(r));
}

void UpdateMarkedBlock(Viewer& r) {
  ViewState& v = r.view;
  const LineNo remembered = v.BlockStart;
  if (v.BlockMarked && v.MarkingActive) {
    const LineNo b = BottomLine(r);
    v.BlockStart = std::min(b, v.BlockAnchor);
    v.BlockEnd = std::max(b, v.BlockAnchor);
  }
  const LineNo most = Header(r).MaxBlockLines.get();
  if (PermissionOf(Header(r)) == OutputPermission::Block && v.BlockEnd - v.BlockStart >= most) {
    v.BlockStart = remembered;
    v.BlockEnd = std::min(remembered + most - 1, LineCount(r));
  }
}

}  // namespace tome
