// The bar questions of search, printing and file output.
#include "output/dialogs.h"

#include "viewer/bars.h"
#include "viewer/modal.h"

namespace tome {

namespace {

constexpr int kFieldWidth = 37;

// Where the cursor waits: on the offered letter, two columns back.
void ShowLetterQuestion(Reader& r, const LetterQuestion& q) {
  Console& c = r.console;
  c.CurrentAttr = r.colours.PromptAttr;
  if (q.clearBar) WriteAt(c, 1, ScreenRows(r), r.colours.PromptAttr, FillString(' ', kScreenCols));
  CursorTo(c, 1, ScreenRows(r));
  WriteHere(r, q.text + static_cast<char>(q.offered) + ' ');
  CursorTo(c, CursorCol(c) - 2, CursorRow(c));
  CursorOn(c);
}

// The letter a key answers, or 0 for one the question ignores.
Byte Answer(const LetterQuestion& q, Key key) {
  // An extended key gives 0 even when its code equals a letter's, so AskLetter keeps waiting.
  if (!key.plain()) return 0;
  const Byte folded = FoldKey(key.code);
  // Enter is tested before the list, so the offered letter is taken without being looked up in
  // `keys`.
  if (folded == key::kEnter) return q.offered;
  return q.keys.find(static_cast<char>(folded)) != std::string_view::npos ? folded : 0;
}

void EndQuestion(Reader& r) {
  CursorOff(r.console);
  UseNormalAttr(r);
}

}  // namespace

Key BarKey(Reader& r, const std::function<void()>& show) {
  // The question is drawn last because it lies on the bar row, which the screen redraw covers.
  return AwaitKey(r, [&] {
    DrawReaderScreen(r);
    show();
  });
}

std::optional<Key> TypedKey(Reader& r, const std::function<void()>& show) {
  // Nothing here waits: resizes at the head of the queue are used up, and a key behind them is
  // returned by the same call.
  while (KeyPressed(r.console)) {
    const Key key = GetKey(r.console);
    if (key != Key::Resize) return key;
    TakeScreenSize(r);
    DrawReaderScreen(r);
    show();
  }
  return std::nullopt;
}

TextAnswer AskText(Reader& r, std::string_view label, std::string_view initial) {
  Console& c = r.console;
  c.CurrentAttr = r.colours.PromptAttr;
  TextAnswer a{std::string(initial), {}};
  // The callback returns the bar's row anew, since a resize can move it from the row passed in.
  PromptField(c, 1, ScreenRows(r), kFieldWidth, " " + std::string(label), a.text, a.ended, [&r] {
    TakeScreenSize(r);
    DrawReaderScreen(r);
    r.console.CurrentAttr = r.colours.PromptAttr;
    return ScreenRows(r);
  });
  // A stop is recorded as Esc, so a caller that looks only at LastKey gives up as well.
  r.LastKey = a.ended.stops() ? key::kEsc : a.ended.code;
  if (a.ended.stops()) return a;
  CursorOff(c);
  CursorTo(c, 1, 1);
  UseNormalAttr(r);
  DrawInstructionBar(r);
  return a;
}

Key AskLetter(Reader& r, const LetterQuestion& q) {
  ShowLetterQuestion(r, q);
  for (;;) {
    const Key key = BarKey(r, [&] { ShowLetterQuestion(r, q); });
    if (key.stops()) return key;
    // With keys "AO" plus Esc and A offered, Enter gives A and O gives O, while X gives 0 and the
    // loop goes on.
    if (const Byte letter = Answer(q, key)) {
      EndQuestion(r);
      return Plain(letter);
    }
  }
}

Key AskYesNo(Reader& r, std::string_view label, bool& answer) {
  // The current answer picks the offered letter, so what was chosen last time becomes what Enter
  // takes next time.
  const LetterQuestion q{" " + std::string(label) + " ? (Y/N) ", answer ? Byte{'Y'} : Byte{'N'},
                         "NY"};
  const Key key = AskLetter(r, q);
  if (key.stops()) return key;
  // Enter has already been turned into the offered letter, so only Y or N arrives here; after a
  // stop `answer` keeps its old value.
  answer = key.code == 'Y';
  DrawInstructionBar(r);
  return key;
}

void ClearBar(Reader& r) {
  WriteAt(r.console, 1, ScreenRows(r), r.colours.NormalAttr, FillString(' ', kScreenCols));
}

}  // namespace tome
