// The main command loop: one key at a time, dispatched by one binding table.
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
  ForgetFound(r);
}

void ScrollRightOne(Reader& r) {
  if (r.view.HScroll > kMaxHScrollBeforeStep) return;
  ++r.view.HScroll;
  ForgetFound(r);
}

void ChangeScheme(Reader& r) {
  if (!ColourDisplay(r.console)) return;
  NextScheme(r);
  ForgetFound(r);
}

void Find(Reader& r) {
  FindText(r, r.output.search);
}

void RepeatFind(Reader& r) {
  if (!r.output.search.SearchText.empty()) RepeatSearch(r, r.output.search);
}

void PrintKey(Reader& r) {
  if (MayPrint(PermissionOf(Header(r)))) PrintText(r, r.output);
}

void ToFileKey(Reader& r) {
  if (MaySave(PermissionOf(Header(r)))) SendToFile(r, r.output);
}

void Help(Reader& r) {
  ShowHelp(r, r.help);
}

void LaunchProgram(Reader& r) {
  ProgramLauncher(r, r.programs);
}

bool HasMenu(const Reader& r) {
  return Header(r).SectionTitleCount > 1;
}

void MenuKey(Reader& r) {
  if (HasMenu(r)) ShowSectionMenu(r, r.menu);
}

constexpr int kWheelLines = 3;  // a notch of the wheel

void WheelDown(Reader& r) {
  for (int i = 0; i < kWheelLines; ++i) ScrollDownLine(r);
}

void WheelUp(Reader& r) {
  for (int i = 0; i < kWheelLines; ++i) ScrollUpLine(r);
}

void EscapeKey(Reader& r) {
  if (HasMenu(r)) return ShowSectionMenu(r, r.menu);
  QuitPrompt(r);
}

// What the loop does after a command.
enum class Next { Continue, EndLoop };

using Command = Next (*)(Reader&);

// A command that leaves the loop going on: a viewer's, or one of the
// reader's that hands a layer its part.
template <auto Run>
Next Go(Reader& r) {
  Run(r);
  return Next::Continue;
}

Next Quit(Reader&) {
  return Next::EndLoop;
}

// How a row matches the key as typed: Exact, or Either, which also takes
// every key that FoldKey folds onto the row's: the other case of a letter,
// and the Ctrl- and Alt- codes that fold onto another key's (Ctrl-Right 74h
// acts as Shift-F1 54h). The first row that matches wins.
enum Case { Exact, Either };

struct Binding {
  Key key;
  Case match;
  Command run;
};

constexpr Binding kBindings[] = {
    {Extended(kUp), Either, Go<ScrollUpLine>},
    {Extended(kDown), Either, Go<ScrollDownLine>},
    {Extended(kLeft), Either, Go<ScrollLeftOne>},
    {Extended(kRight), Either, Go<ScrollRightOne>},
    {Extended(kShiftF1), Either, Go<ScrollRightStep>},  // and Ctrl-Right
    {Extended(kShiftTab), Either, Go<ScrollLeftStep>},
    {Extended(kDel), Either, Go<ScrollLeftStep>},  // and Ctrl-Left
    {Extended(kPgDn), Either, Go<PageDown>},
    {Extended(kPgUp), Either, Go<PageUp>},
    {Extended(kHome), Either, Go<FirstPage>},
    {Extended(kCtrlPgUp), Either, Go<FirstPage>},
    {Extended(kEnd), Either, Go<LastPage>},
    {Extended(kShiftF3), Either, Go<LastPage>},  // and Ctrl-PgDn
    {Extended(kAltC), Either, Go<ChangeScheme>},
    {Extended(kF1), Either, Go<Help>},
    {Extended(kF10), Either, Go<MenuKey>},
    {Plain('I'), Either, Go<ShowInfoWindow>},
    {Plain('F'), Either, Go<Find>},
    {Plain('R'), Either, Go<RepeatFind>},
    {Plain(kEnter), Either, Go<RepeatFind>},
    {Plain(kCtrlL), Either, Go<RepeatFind>},
    {Plain('P'), Either, Go<PrintKey>},
    {Plain('T'), Either, Go<ToFileKey>},
    {Plain('M'), Either, Go<MenuKey>},
    {Plain('X'), Either, Go<LaunchProgram>},  // run a program line
    {Plain('H'), Either, Go<Help>},
    {Plain('B'), Either, Go<MarkBlock>},  // mark a block, or remove it
    {Plain('+'), Either, Go<NextSection>},
    {Plain('-'), Either, Go<PreviousSection>},  // this section's start, or the previous one
    {Plain(' '), Either, Go<ScrollDownLine>},
    {Plain(key::kTab), Either, Go<ScrollRightStep>},
    {Plain('S'), Either, Go<SetBookmark>},
    {Plain(kCtrlS), Either, Go<ReturnToBookmark>},
    {Plain(kEsc), Either, Go<EscapeKey>},  // the menu, or the quit question
    {Plain('Q'), Either, Quit},
    // What readers on Linux use, on keys the table above leaves free. The
    // letters are exact: their other case stays unbound (or has its own row).
    {Plain('/'), Exact, Go<Find>},
    {Plain('n'), Exact, Go<RepeatFind>},
    {Plain('g'), Exact, Go<FirstPage>},
    {Plain('<'), Exact, Go<FirstPage>},
    {Plain('G'), Exact, Go<LastPage>},
    {Plain('>'), Exact, Go<LastPage>},
    {Plain('j'), Exact, Go<ScrollDownLine>},
    {Plain('k'), Exact, Go<ScrollUpLine>},
    {Plain(kCtrlF), Exact, Go<PageDown>},
    {Plain(kCtrlD), Exact, Go<PageDown>},
    {Plain(kCtrlB), Exact, Go<PageUp>},
    {Plain(kCtrlU), Exact, Go<PageUp>},
};

// The mouse on the page: the wheel only; a click there chooses nothing.
struct MouseBinding {
  MouseReport::Button button;
  Command run;
};

constexpr MouseBinding kMouseBindings[] = {
    {MouseReport::Button::WheelDown, Go<WheelDown>},
    {MouseReport::Button::WheelUp, Go<WheelUp>},
};

static_assert(FoldKey(kCtrlRight) == kShiftF1 && FoldKey(kCtrlLeft) == kDel &&
              FoldKey(kCtrlPgDn) == kShiftF3);

constexpr bool Binds(const Binding& b, Key key) {
  return b.key == key || (b.match == Either && FoldKey(key) == b.key);
}

Command MouseCommandFor(const MouseReport& m) {
  for (const MouseBinding& b : kMouseBindings) {
    if (b.button == m.button) return b.run;
  }
  return nullptr;
}

Command CommandFor(Key key) {
  if (key.kind == Key::Kind::Mouse) return MouseCommandFor(key.mouse);
  for (const Binding& b : kBindings) {
    if (Binds(b, key)) return b.run;
  }
  return nullptr;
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

Next Dispatch(Reader& r, Key key) {
  const Command run = CommandFor(key);
  return run != nullptr ? run(r) : Next::Continue;
}

}  // namespace

std::vector<Key> CommandKeys() {
  std::vector<Key> keys;
  for (const Binding& b : kBindings) keys.push_back(b.key);
  return keys;
}

void DispatchKey(Reader& r, Key key) {
  Dispatch(r, key);
}

bool RunCommandKey(Reader& r, Key key) {
  if (Dispatch(r, key) == Next::EndLoop || Stopping(r)) return true;
  DrawScreen(r);
  return false;
}

void CommandLoop(Reader& r) {
  for (;;) {
    const Key key = WaitKeyOrMouse(r.console);
    if (key.stops() || RunCommandKey(r, key)) return;
  }
}

void QuitPrompt(Reader& r) {
  AskQuit(r);
  const DrawScope question(r.console, [&r] { AskQuit(r); });
  const Key answer = AwaitLetter(r.console, "\r\x1bNY");
  if (answer.stops()) return;
  if (answer.code == kEnter || answer.code == 'Y') return RequestExit(r, 0);
  CursorOff(r.console);
}

}  // namespace tome
