#include "programs/launcher.h"

#include <optional>
#include <string>

#include "programs/child.h"
#include "programs/run_program.h"
#include "viewer/modal.h"
#include "viewer/page.h"
#include "viewer/view.h"

namespace tome {

namespace {

using namespace key;

constexpr std::string_view kSelectionBar =
    " Select program to execute with arrow keys, Press Enter or X to execute, or Esc ";
static_assert(kSelectionBar.size() == kScreenCols);

struct Move {
  Byte code;
  bool forward;
};

constexpr Move kMoves[] = {{kUp, false}, {kLeft, false}, {kDown, true}, {kRight, true}};

LineNo PageTop(const Viewer& r) {
  return r.view.TopLine;
}
int RowOf(const Viewer& r, LineNo line) {
  return line - TopOffset(r.view) + 1;
}

Byte LauncherHighlight(const Viewer& r) {
  return ColourDisplay(r.console) ? MakeAttr(0, 3) : MakeAttr(0, 7);
}
Byte SelectionBarAttr(const Viewer& r) {
  return ColourDisplay(r.console) ? MakeAttr(14, 4) : MakeAttr(0, 7);
}

// The bar's text on the left, its colour across the rest of a wider screen.
void DrawSelectionBar(Viewer& r) {
  WriteAt(r.console, 1, ScreenRows(r), SelectionBarAttr(r),
          std::string(kSelectionBar) + FillString(' ', ExtraCols(r)));
}

// Every cell of the line's row, its character kept.
void HighlightRow(Viewer& r, LineNo line) {
  WriteAttrsOnly(r.console, 1, RowOf(r, line), LauncherHighlight(r), ScreenCols(r));
}

int CountProgramLines(const Viewer& r) {
  int count = 0;
  for (LineNo line = PageTop(r); line <= PageEndLine(r); ++line) count += IsProgramLine(r, line);
  return count;
}

// The first program line of the page, highlighted; 0 when there is none.
LineNo FirstProgramLine(Viewer& r) {
  if (CountProgramLines(r) == 0) return 0;
  return MoveToProgramLine(r, static_cast<LineNo>(PageTop(r) - 1), true);
}

// Which way a key moves the highlight (the wheel comes as Down and Up).
std::optional<bool> MoveDirection(Key key) {
  if (!key.extended()) return std::nullopt;
  for (const Move& m : kMoves) {
    if (m.code == key.code) return m.forward;
  }
  return std::nullopt;
}

// The program line clicked on, if the click was on one.
std::optional<LineNo> ClickedLine(const Viewer& r, Key key) {
  if (key.kind != Key::Kind::Mouse || key.mouse.button != MouseReport::Button::Left)
    return std::nullopt;
  const int row = key.mouse.row;
  if (row < 2 || row >= ScreenRows(r)) return std::nullopt;
  const auto line = static_cast<LineNo>(TopOffset(r.view) + row - 1);
  if (line > PageEndLine(r) || !IsProgramLine(r, line)) return std::nullopt;
  return line;
}

bool EndsSelection(Key key) {
  return key.code == kEnter || key.code == kEsc || key.code == 'X';
}

// After a resize the highlighted line may have left the page.
void DrawSelection(Viewer& r, LineNo& cursor) {
  DrawSelectionBar(r);
  if (cursor != 0 && cursor <= PageEndLine(r)) return HighlightRow(r, cursor);
  cursor = FirstProgramLine(r);
}

// The line picked with the arrow keys, Enter or X; none on Esc, on an
// extended key with the code of one of these, or when none is left.
std::optional<LineNo> SelectProgramLine(Viewer& r) {
  DrawSelectionBar(r);
  LineNo cursor = FirstProgramLine(r);
  const DrawScope selection(r.console, [&] { DrawSelection(r, cursor); });
  for (;;) {
    const Key key = WheelAsArrow(FoldKey(WaitKeyOrMouse(r.console)));
    if (key.stops() || cursor == 0) return std::nullopt;
    if (const std::optional<LineNo> clicked = ClickedLine(r, key)) return clicked;
    if (const std::optional<bool> forward = MoveDirection(key)) {
      cursor = MoveToProgramLine(r, cursor, *forward);
    } else if (EndsSelection(key)) {
      if (key.plain() && key.code != kEsc) return cursor;
      return std::nullopt;
    }
  }
}

std::optional<LineNo> ChooseProgramLine(Viewer& r) {
  const int count = CountProgramLines(r);
  if (count >= 2) return SelectProgramLine(r);
  if (count == 0) return std::nullopt;
  LineNo cursor = PageTop(r);
  while (!IsProgramLine(r, cursor)) ++cursor;
  return cursor;
}

// The line's decoded text.
std::string LineText(const Viewer& r, LineNo line) {
  DecodeState s;
  std::string text;
  GetLine(r.doc, s, line, text, true);
  return text;
}

}  // namespace

bool IsProgramLine(const Viewer& r, LineNo line) {
  DecodeState s;
  std::string text;
  GetLine(r.doc, s, line, text, true);
  return !s.RunLine && IsProgramLine(text);
}

LineNo StepVisibleLine(const Viewer& r, LineNo cursor, bool forward) {
  if (forward) return cursor == PageEndLine(r) ? PageTop(r) : static_cast<LineNo>(cursor + 1);
  return cursor == PageTop(r) ? PageEndLine(r) : static_cast<LineNo>(cursor - 1);
}

LineNo MoveToProgramLine(Viewer& r, LineNo cursor, bool forward) {
  if (cursor >= PageTop(r)) DrawLine(r, cursor, RowOf(r, cursor));
  do {
    cursor = StepVisibleLine(r, cursor, forward);
  } while (!IsProgramLine(r, cursor));
  HighlightRow(r, cursor);
  return cursor;
}

void ProgramLauncher(Viewer& r, ProgramState& p) {
  if (const std::optional<LineNo> chosen = ChooseProgramLine(r)) {
    // A run that started has handed the page back itself.
    if (RunProgramLine(r, p, LineText(r, *chosen)) == kRunStarted) return;
  }
  if (!Stopping(r)) ReturnToPage(r);
}

}  // namespace tome
