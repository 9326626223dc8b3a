// The main command loop: one key at a time, dispatched by two tables.
#include <iterator>

#include "console/keycodes.h"
#include "menus/help.h"
#include "menus/launcher.h"
#include "menus/section_menu.h"
#include "viewer/bars.h"
#include "viewer/colours.h"
#include "app/commands.h"
#include "viewer/moves.h"
#include "viewer/info.h"
#include "viewer/page.h"
#include "output/output.h"

namespace tome {

namespace {

using key::kEnter;
using key::kEsc;
constexpr Byte kF10 = 0x44;
constexpr Byte kAltC = 0x2E;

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
  const Byte permission = Header(r).OutputPermission;
  if (permission >= 1 && permission <= 3) PrintText(r);
}

void ToFileKey(Reader& r) {
  const Byte permission = Header(r).OutputPermission;
  if (permission == 2 || permission == 3) SendToFile(r);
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

constexpr KeyCommand kExtendedKeys[] = {
    {0x48, ScrollUpLine},     // Up
    {0x50, ScrollDownLine},   // Down
    {0x4B, ScrollLeftOne},    // Left
    {0x4D, ScrollRightOne},   // Right
    {0x54, ScrollRightStep},  // Ctrl-Right (74h), Shift-F1
    {0x0F, ScrollLeftStep},   // Shift-Tab
    {0x53, ScrollLeftStep},   // Ctrl-Left (73h), Del
    {0x51, PageDown},         // PgDn
    {0x49, PageUp},           // PgUp
    {0x47, FirstPage},        // Home
    {0x84, FirstPage},        // Ctrl-PgUp
    {0x4F, LastPage},         // End
    {0x56, LastPage},         // Ctrl-PgDn (76h), Shift-F3
    {kAltC, ChangeScheme},    // Alt-C
    {0x3B, HelpWindow},       // F1
};

constexpr KeyCommand kPlainKeys[] = {
    {'I', ShowInfoWindow},     // information window
    {'F', FindText},           // find
    {'R', RepeatFind},         // R and Enter
    {0x0C, RepeatFind},        // Ctrl-L
    {'P', PrintKey},           // print
    {'T', ToFileKey},          // to file
    {'M', MenuKey},            // M and F10
    {'X', ProgramLauncher},    // run a program line
    {'H', HelpWindow},         // help
    {'B', MarkBlock},          // mark a block, or remove it
    {'+', NextSection},        // next section
    {'-', PreviousSection},    // this section's start, or the previous one
    {' ', ScrollDownLine},     // Space
    {0x09, ScrollRightStep},   // Tab
    {'S', SetBookmark},        // set the bookmark
    {0x13, ReturnToBookmark},  // Ctrl-S
    {kEsc, EscapeKey},         // the menu, or the quit question
    {'Q', Nothing},            // quit: the loop ends
};

template <std::size_t N>
Command Find(const KeyCommand (&table)[N], Byte code) {
  for (const KeyCommand& k : table) {
    if (k.code == code) return k.run;
  }
  return nullptr;
}

// Clears the resize hook however the wait for a key ends.
struct ResizeHook {
  Console& console;
  explicit ResizeHook(Reader& r) : console(r.console) {
    console.onResize = [&r] { TakeResize(r); };
  }
  ~ResizeHook() { console.onResize = nullptr; }
};

Byte ReadCommandKey(Reader& r) {
  ResizeHook hook(r);
  return GetKey(r.console);
}

bool QuitAnswer(Byte key) {
  return key == kEnter || key == kEsc || key == 'N' || key == 'Y';
}

}  // namespace

void FoldCommandKey(Reader& r, Byte key) {
  Console& c = r.console;
  Byte& code = r.start.KeyCode;
  code = FoldKey(key);
  if (c.ExtendedKey && code == kF10) {
    c.ExtendedKey = false;
    code = 'M';
  }
  if (!c.ExtendedKey && code == kEnter) code = 'R';
}

void DispatchKey(Reader& r) {
  const Byte code = r.start.KeyCode;
  const Command run = r.console.ExtendedKey ? Find(kExtendedKeys, code) : Find(kPlainKeys, code);
  if (run != nullptr) run(r);
}

void CommandLoop(Reader& r) {
  while (!r.exitRequested) {
    FoldCommandKey(r, ReadCommandKey(r));
    DispatchKey(r);
    if (r.exitRequested) return;
    UpdatePosition(r);
    if (!r.console.ExtendedKey && r.start.KeyCode == 'Q') return;
  }
}

void QuitPrompt(Reader& r) {
  Console& c = r.console;
  CursorTo(c, 1, ScreenRows(r));
  c.CurrentAttr = MakeAttr(7, 0);
  WriteHere(r, "  Quit? (Y/N) Y  ");
  CursorTo(c, CursorCol(c) - 3, CursorRow(c));
  CursorOn(c);
  Byte key = 0;
  do {
    key = FoldKey(GetKey(c));
  } while (!QuitAnswer(key));
  if (key == kEnter || key == 'Y') return RequestExit(r, 0);
  CursorOff(c);
  DrawInstructionBar(r);
}

void TakeResize(Reader& r) {
  if (!ApplyResize(r.console)) return;
  DrawInstructionBar(r);
  RedrawPage(r);
}

}  // namespace tome
