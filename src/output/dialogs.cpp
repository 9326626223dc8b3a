// The bar questions of search, printing and file output.
#include "output/dialogs.h"

#include "viewer/bars.h"

namespace tome {

namespace {

constexpr int kFieldWidth = 37;

// Where the cursor waits: on the offered letter, two columns back.
void ShowLetterQuestion(Viewer& r, const LetterQuestion& q) {
  // Runs for the first showing and again for each redraw, so it sets the colour and cursor itself
  // and relies on nothing left by earlier drawing.
  Console& c = r.console;
  c.CurrentAttr = r.colours.PromptAttr;
  if (q.clearBar)
    WriteAt(c, 1, ScreenRows(r), r.colours.PromptAttr, FillString(' ', ScreenCols(r)));
  CursorTo(c, 1, ScreenRows(r));
  WriteHere(r, q.text + static_cast<char>(q.offered) + ' ');
  CursorTo(c, CursorCol(c) - 2, CursorRow(c));
  CursorOn(c);
}

void EndQuestion(Viewer& r) {
  CursorOff(r.console);
  UseNormalAttr(r);
}

}  // namespace

std::optional<Key> TypedKey(Viewer& r, const std::function<void()>& show) {
  // The scope lasts only for this one poll, so `show` needs to stay valid just until the return.
  const DrawScope bar(r.console, show);
  return TypedKey(r.console);
}

TextAnswer AskText(Viewer& r, std::string_view label, std::string_view initial) {
  Console& c = r.console;
  c.CurrentAttr = r.colours.PromptAttr;
  TextAnswer a{std::string(initial), {}};
  constexpr int kBarRow = 0;  // the last row, whatever the height
  // The field starts from `initial` and edits a.text in place.
  PromptField(c, 1, kBarRow, kFieldWidth, " " + std::string(label), a.text, a.ended);
  // A stop returns before any drawing, so the cursor and colours stay as the field left them.
  if (a.ended.stops()) return a;
  CursorOff(c);
  CursorTo(c, 1, 1);
  UseNormalAttr(r);
  RestoreInstructionBar(r);
  return a;
}

Key AskLetter(Viewer& r, const LetterQuestion& q) {
  ShowLetterQuestion(r, q);
  const DrawScope question(r.console, [&] { ShowLetterQuestion(r, q); });
  // Enter is added to the accepted keys here, so callers list only their letters and, if wanted,
  // Esc.
  const Key key = AwaitLetter(r.console, std::string(q.keys) + '\r');
  if (key.stops()) return key;
  EndQuestion(r);
  // With 'E' offered, Enter comes back as Plain('E'), so callers need no case for Enter.
  return key.code == key::kEnter ? Plain(q.offered) : key;
}

Key AskYesNo(Viewer& r, std::string_view label, bool& answer) {
  const LetterQuestion q{" " + std::string(label) + " ? (Y/N) ", answer ? Byte{'Y'} : Byte{'N'},
                         "NY"};
  const Key key = AskLetter(r, q);
  if (key.stops()) return key;
  // Enter arrives as the offered letter and so keeps `answer` as it was; a stop has returned
  // above, leaving it unchanged.
  answer = key.code == 'Y';
  RestoreInstructionBar(r);
  return key;
}

void ClearBar(Viewer& r) {
  WriteAt(r.console, 1, ScreenRows(r), r.colours.NormalAttr, FillString(' ', ScreenCols(r)));
}

}  // namespace tome
