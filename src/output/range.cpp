/*
 * Turns a one-letter answer into the inclusive line range that printing and file output send. The
 * letter, asked on the bar or fixed to M when only the block may go, selects a function from a
 * table, which fills the range from the document or the view. A false result means Esc, a stop or
 * no marked block, and the callers then send nothing.
 */
#include "output/range.h"

#include "output/dialogs.h"
#include "viewer/bars.h"
#include "viewer/view.h"

namespace tome {

namespace {

void SetRange(OutputRange& o, LineNo first, LineNo last) {
  o.OutFirst = first;
  o.OutLast = last;
}

bool Whole(Viewer& r, OutputRange& o) {
  SetRange(o, 1, LineCount(r));
  return true;
}

bool Section(Viewer& r, OutputRange& o) {
  const LineNo first = CurrentSectionFirst(r);
  SetRange(o, first, CurrentSectionLast(r));
  return true;
}

bool Screen(Viewer& r, OutputRange& o) {
  SetRange(o, r.view.TopLine, BottomLine(r));
  return true;
}

bool Marked(Viewer& r, OutputRange& o) {
  if (!r.view.BlockMarked) {
    ReportNoBlock(r);
    return false;
  }
  SetRange(o, r.view.BlockStart, r.view.BlockEnd);
  o.BlockOutput = true;
  return true;
}

struct RangeChoice {
  Byte letter;
  bool (*choose)(Viewer&, OutputRange&);
};

// These letters must match the keys AskRange accepts; a new choice needs an entry in both.
constexpr RangeChoice kChoices[] = {{'W', Whole}, {'S', Section}, {'C', Screen}, {'M', Marked}};

bool Choose(Viewer& r, OutputRange& o, Byte letter) {
  // S is offered when no block is marked, so in a document without sections Enter sends the whole
  // text.
  if (letter == 'S' && Header(r).SectionCount == 0) letter = 'W';
  for (const RangeChoice& c : kChoices) {
    if (c.letter == letter) return c.choose(r, o);
  }
  return false;
}

// The letter chosen, Esc or a stop; no question when only the block may go.
Key AskRange(Viewer& r) {
  const Byte offered = r.view.BlockMarked ? 'M' : 'S';
  if (PermissionOf(Header(r)) == OutputPermission::Block) return Plain('M');
  return AskLetter(r, {" <W>hole manuscript, <S>ection, s<C>reen, or <M>arked text? (or Esc) ",
                       offered, "CMSW\x1b", true});
}

}  // namespace

bool ChooseOutputRange(Viewer& r, OutputRange& o) {
  r.view.MarkingActive = false;
  o.BlockOutput = false;
  const Key letter = AskRange(r);
  if (letter.stops()) return false;
  // Esc skips Choose, leaving the earlier line numbers in place with BlockOutput already cleared.
  const bool chosen = letter.code != key::kEsc && Choose(r, o, letter.code);
  UseNormalAttr(r);
  RestoreInstructionBar(r);
  return chosen;
}

void ReportNoBlock(Viewer& r) {
  RestoreInstructionBar(r);
  ShowMessage(r, "No text has been marked.  Press \"B\" to mark a block");
  UseNormalAttr(r);
}

}  // namespace tome
