#include "output/range.h"

#include "output/dialogs.h"
#include "viewer/bars.h"
#include "viewer/view.h"

namespace tome {

namespace {

void SetRange(Reader& r, Word first, Word last) {
  r.output.OutFirst = first;
  r.output.OutLast = last;
}

bool Whole(Reader& r) {
  SetRange(r, 1, LineCount(r));
  return true;
}

bool Section(Reader& r) {
  const Word first = CurrentSectionFirst(r);
  SetRange(r, first, CurrentSectionLast(r));
  return true;
}

bool Screen(Reader& r) {
  SetRange(r, r.view.TopLine, BottomLine(r));
  return true;
}

bool Marked(Reader& r) {
  if (!r.view.BlockMarked) {
    ReportNoBlock(r);
    return false;
  }
  SetRange(r, r.view.BlockStart, r.view.BlockEnd);
  r.output.BlockOutput = true;
  return true;
}

struct RangeChoice {
  Byte letter;
  bool (*choose)(Reader&);
};

constexpr RangeChoice kChoices[] = {{'W', Whole}, {'S', Section}, {'C', Screen}, {'M', Marked}};

bool Choose(Reader& r, Byte letter) {
  if (letter == 'S' && Header(r).SectionCount == 0) letter = 'W';
  for (const RangeChoice& c : kChoices) {
    if (c.letter == letter) return c.choose(r);
  }
  return false;
}

// The letter chosen, Esc or a stop; no question when only the block may go.
Key AskRange(Reader& r) {
  const Byte offered = r.view.BlockMarked ? 'M' : 'S';
  if (PermissionOf(Header(r)) == OutputPermission::Block) return Plain('M');
  return AskLetter(r, {" <W>hole manuscript, <S>ection, s<C>reen, or <M>arked text? (or Esc) ",
                       offered, "CMSW\x1b", true});
}

}  // namespace

bool ChooseOutputRange(Reader& r) {
  r.view.MarkingActive = false;
  r.output.BlockOutput = false;
  const Key letter = AskRange(r);
  if (letter.stops()) return false;
  const bool chosen = letter.code != key::kEsc && Choose(r, letter.code);
  UseNormalAttr(r);
  RestoreInstructionBar(r);
  return chosen;
}

void ReportNoBlock(Reader& r) {
  RestoreInstructionBar(r);
  ShowMessage(r, "No text has been marked.  Press \"B\" to mark a block");
  UseNormalAttr(r);
}

}  // namespace tome
