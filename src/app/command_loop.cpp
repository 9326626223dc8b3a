// The main command loop: one key at a time, dispatched by two tables.
#include <iterator>
#include <vector>

#include "app/commands.h"
#include "console/keycodes.h"
#include "menus/help.h"
#include "menus/section_menu.h"
#include "output/output.h"
#include "programs/launcher.h"
#include "viewer/bars.h"
#include "viewer/colours.h"
#include "viewer/info.h"
#include "viewer/modal.h"
#include "viewer/moves.h"
#include "viewer/page.h"

namespace tome {

namespace {

using namespace key;

void ScrollLeftOne(Reader& r) {
  if (r.view.HScroll == 0) return;
  --r.view.HScroll;
  RedrawPage(r);
}

void ScrollRightOne(Reader& r) {
  if (r.view.HScroll > kMaxHScrollBeforeStep) return;
  ++r.view.HScroll;
  RedrawPage(r);
}

void ChangeScheme(Reader& r) {
  if (!ColourDisplay(r.console)) return;
  NextScheme(r);
  DrawInstructionBar(r);
  RedrawPage(r);
}

void RepeatFind(Reader& r) {
  if (r.search.SearchText.empty()) return;
  r.search.RepeatMode = true;
  FindText(r);
  r.search.RepeatMode = false;
}

void PrintKey(Reader& r) {
  if (MayPrint(PermissionOf(Header(r)))) PrintText(r);
}

void ToFileKey(Reader& r) {
  if (MaySave(PermissionOf(Header(r)))) SendToFile(r);
}

bool HasMenu(const Reader& r) {
  return Header(r).SectionTitleCount > 1;
}

void MenuKey(Reader& r) {
  if (HasMenu(r)) ShowSectionMenu(r);
}

void EscapeKey(Reader& r) {
  if (HasMenu(r)) return ShowSectionMenu(r);
  QuitPrompt(r);
}

// Q ends the loop itself.
void Nothing(Reader&) {}

using Command = void (*)(Reader&);

struct KeyCommand {
  Byte code;
  Command run;
};

// Codes as FoldKey leaves them: a Ctrl- or Alt- code that folds onto
// another key's acts as that key.
constexpr KeyCommand kExtendedKeys[] = {
    {kUp, ScrollUpLine},
    {kDown, ScrollDownLine},
    {kLeft, ScrollLeftOne},
    {kRight, ScrollRightOne},
    {kShiftF1, ScrollRightStep},  // and Ctrl-Right
    {kShiftTab, ScrollLeftStep},
    {kDel, ScrollLeftStep},  // and Ctrl-Left
    {kPgDn, PageDown},
    {kPgUp, PageUp},
    {kHome, FirstPage},
    {kCtrlPgUp, FirstPage},
    {kEnd, LastPage},
    {kShiftF3, LastPage},  // and Ctrl-PgDn
    {kAltC, ChangeScheme},
    {kF1, HelpWindow},
};

constexpr KeyCommand kPlainKeys[] = {
    {'I', ShowInfoWindow},  // information window
    {'F', FindText},        // find
    {'R', RepeatFind},      // R and Enter
    {kCtrlL, RepeatFind},
    {'P', PrintKey},         // print
    {'T', ToFileKey},        // to file
    {'M', MenuKey},          // M and F10
    {'X', ProgramLauncher},  // run a program line
    {'H', HelpWindow},       // help
    {'B', MarkBlock},        // mark a block, or remove it
    {'+', NextSection},      // next section
    {'-', PreviousSection},  // this section's start, or the previous one
    {' ', ScrollDownLine},   // Space
    {key::kTab, ScrollRightStep},
    {'S', SetBookmark},  // set the bookmark
    {kCtrlS, ReturnToBookmark},
    {kEsc, EscapeKey},  // the menu, or the quit question
    {'Q', Nothing},     // quit: the loop ends
};

static_assert(FoldKey(kCtrlRight) == kShiftF1 && FoldKey(kCtrlLeft) == kDel &&
              FoldKey(kCtrlPgDn) == kShiftF3);

template <std::size_t N>
Command Find(const KeyCommand (&table)[N], Byte code) {
  for (const KeyCommand& k : table) {
    if (k.code == code) return k.run;
  }
  return nullptr;
}

bool QuitAnswer(Byte code) {
  return code == kEnter || code == kEsc || code == 'N' || code == 'Y';
}

// The question over the left end of the bar, the cursor on its default.
void AskQuit(Reader& r) {
  Console& c = r.console;
  CursorTo(c, 1, ScreenRows(r));
  c.CurrentAttr = MakeAttr(7, 0);
  WriteHere(r, "  Quit? (Y/N) Y  ");
  CursorTo(c, CursorCol(c) - 3, CursorRow(c));
  CursorOn(c);
}

}  // namespace

Key CommandKey(Key key) {
  const Key folded = FoldKey(key);
  if (folded == Extended(kF10)) return Plain('M');
  if (folded == Plain(kEnter)) return Plain('R');
  return folded;
}

void DispatchKey(Reader& r, Key key) {
  const Command run = key.extended() ? Find(kExtendedKeys, key.code)
                      : key.plain()  ? Find(kPlainKeys, key.code)
                                     : nullptr;
  if (run != nullptr) run(r);
}

std::vector<Key> CommandKeys() {
  std::vector<Key> keys;
  for (const KeyCommand& k : kExtendedKeys) keys.push_back(Extended(k.code));
  for (const KeyCommand& k : kPlainKeys) keys.push_back(Plain(k.code));
  return keys;
}

bool RunCommandKey(Reader& r, Key key) {
  const Key command = CommandKey(key);
  DispatchKey(r, command);
  if (r.exitRequested || Stopping(r)) return true;
  UpdatePosition(r);
  return command == Plain('Q');
}

void CommandLoop(Reader& r) {
  while (!r.exitRequested) {
    const Key key = AwaitKey(r, [&r] { DrawReaderScreen(r); });
    if (key.stops() || RunCommandKey(r, key)) return;
  }
}

void QuitPrompt(Reader& r) {
  AskQuit(r);
  Byte key = 0;
  do {
    const Key read = AwaitKey(r, [&r] {
      DrawReaderScreen(r);
      AskQuit(r);
    });
    if (read.stops()) return;
    // An extended key answers nothing, though its code may be a letter's (PgDn is 51h, "Q").
    key = read.plain() ? FoldKey(read.code) : Byte{0};
  } while (!QuitAnswer(key));
  if (key == kEnter || key == 'Y') return RequestExit(r, 0);
  CursorOff(r.console);
  DrawInstructionBar(r);
}

}  // namespace tome
