// Position arithmetic: bottom line, current section, marked block.
#include "viewer/view.h"

#include <algorithm>

namespace tome {

namespace {

// The first i in 1..s-1 whose section holds the top line, 0 when none does.
int SectionHolding(const Viewer& r, int s) {
  const int top = r.view.TopLine;
  for (int i = 1; i < s; ++i) {
    if (SectionStartAt(Header(r), i) <= top && top < SectionStartAt(Header(r), i + 1)) return i;
  }
  return 0;
}

}  // namespace

Word BottomLine(const Viewer& r) {
  const int bottom = r.view.TopLine + ScreenRows(r) - 3;
  return static_cast<Word>(std::min<int>(bottom, LineCount(r)));
}

Word CurrentSectionFirst(Viewer& r) {
  const int s = Header(r).SectionCount;
  if (s == 0) {
    r.view.SectionIndex = 0;
    return 1;
  }
  // Above the first start the current section is the first one.
  const int i = r.view.TopLine < SectionStartAt(Header(r), 1) ? 1 : SectionHolding(r, s);
  r.view.SectionIndex = static_cast<Word>(i == 0 ? s : i);
  return SectionStartAt(Header(r), i == 0 ? s : i);
}

Word CurrentSectionLast(const Viewer& r) {
  const int s = Header(r).SectionCount;
  int last = LineCount(r);
  if (s > 1) {
    const int i = r.view.TopLine < SectionStartAt(Header(r), 1) ? 1 : SectionHolding(r, s);
    if (i > 0) last = SectionStartAt(Header(r), i + 1) - 1;
  }
  return static_cast<Word>(std::min<int>(last, LineCount(r)));
}

void UpdateMarkedBlock(Viewer& r) {
  ViewState& v = r.view;
  const Word remembered = v.BlockStart;
  if (v.BlockMarked && v.MarkingActive) {
    const Word b = BottomLine(r);
    v.BlockStart = std::min(b, v.BlockAnchor);
    v.BlockEnd = std::max(b, v.BlockAnchor);
  }
  const int most = Header(r).MaxBlockLines.get();
  if (PermissionOf(Header(r)) == OutputPermission::Block && v.BlockEnd - v.BlockStart >= most) {
    v.BlockStart = remembered;
    v.BlockEnd = static_cast<Word>(std::min<int>(remembered + most - 1, LineCount(r)));
  }
}

}  // namespace tome
