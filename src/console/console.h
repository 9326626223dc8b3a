// The console toolkit: a cell buffer as wide as the screen (80 columns or
// more) that all drawing writes to, the cursor, the console window with its
// text output, keys, popups and the line editor. A back end (terminal or
// headless) shows the buffer and supplies the keys; nothing else talks to
// the terminal.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/cell.h"
#include "console/keycodes.h"

namespace tome {

constexpr int kMinScreenRows = 24;
constexpr int kMaxScreenRows = 255;
// The screen is at least 80 columns wide and uses a wider terminal whole.
constexpr int kMaxScreenCols = 255;

struct Console;

// The seam between the toolkit and whatever shows the screen.
class Backend {
 public:
  virtual ~Backend() = default;
  // Height of the screen the back end offers, 24..255 rows.
  virtual int Rows() = 0;
  // Width of the screen the back end offers, 80..255 columns.
  virtual int Cols() { return kScreenCols; }
  // True when colours can be shown (a colour VGA display), false for monochrome.
  virtual bool Colour() = 0;
  // Show the buffer, its cursor and blink setting; send only what changed.
  virtual void Present(const Console& console) = 0;
  // The same while the program is busy between keyboard checks: the back
  // end may hold the frame back for a moment, as long as the next Present
  // or wait for input shows it.
  virtual void PresentBusy(const Console& console) { Present(console); }
  // The next input event if one is waiting; never blocks. A key, a mouse
  // report, a resize (ResizeTo) or a stop (StopFor: Quit is the user leaving
  // where no key reaches the program, Q at the terminal's too-small notice).
  virtual std::optional<Key> PollInput() = 0;
  // Waits (without using the CPU) for the next input event.
  virtual Key WaitInput() = 0;
  // Gives the terminal back for a child program, and takes it again.
  virtual void Suspend() {}
  virtual void Resume() {}
  // While the terminal is lent (between Suspend and Resume), what the
  // program says around the child, on the screen the child gets or left:
  // ClearLent clears it and writes `heading` on its first row in the
  // terminal's own colours, the cursor going to the start of the next;
  // WriteLent writes `text` at (col, row) in attribute `attr` over what
  // stands there. TakeKeys has the keys come to the program again while the
  // screen stays the child's; Resume takes the screen too.
  virtual void ClearLent(std::string_view /*heading*/) {}
  virtual void WriteLent(int /*col*/, int /*row*/, Byte /*attr*/, std::string_view /*text*/) {}
  virtual void TakeKeys() {}
  // Gives the terminal back for good (normal screen, cooked mode, cursor shown).
  virtual void Shutdown() {}
  // Lets ms milliseconds pass, keys typed meanwhile left for later; a stop
  // request ends it early.
  virtual void Delay(int ms) = 0;
  // Sounds the terminal's bell.
  virtual void Bell() {}
};

// A waiting state's drawing, registered while it is open.
struct DrawLayer {
  std::function<void()> draw;
  bool whole = false;  // it covers the whole screen: nothing under it is drawn
};

// The popup stack's record of one open popup.
struct PopupRecord {
  std::vector<Cell> buffer;  // the saved cells, row after row
  Byte left = 0, top = 0, right = 0, bottom = 0;
  Byte cursorCol = 0, cursorRow = 0;
  Byte cursorStart = 0, cursorEnd = 0;
};

constexpr int kPopupStackSize = 10;

// The state of the console toolkit: the video state, the cell buffer, the
// cursor and console window, the keyboard and the popup stack.
struct Console {
  Backend* backend = nullptr;

  // Video state.
  int ScreenRows = 25;           // rows of the cell buffer
  int ScreenCols = kScreenCols;  // columns of the cell buffer
  std::vector<Cell> cells;       // ScreenCols x ScreenRows, row after row
  bool MonoDisplay = false;      // the back end shows no colours
  bool blinkOff = false;         // true: attribute bit 7 is a bright background

  // Hardware cursor: absolute, 1-based; shape (0,0) is hidden.
  Byte cursorCol = 1, cursorRow = 1;
  Byte cursorStart = 0, cursorEnd = 0;

  // Console window (absolute, 1-based, inclusive) and text attribute.
  Byte winLeft = 1, winTop = 1, winRight = kScreenCols, winBottom = 25;
  Byte CurrentAttr = 0x07;

  // Keyboard.
  // A key that the key-available test took from the back end and that the
  // next key read hands out.
  std::optional<Key> heldKey;
  // A resize noticed and not yet taken up: the new height, 0 when none.
  int pendingRows = 0;
  int pendingCols = kScreenCols;  // and its width
  // Set once a stop was asked for; from then on every key read is Key::Stop.
  StopRequest stop = StopRequest::None;

  // Popups.
  std::array<std::unique_ptr<PopupRecord>, kPopupStackSize> PopupStack;
  int PopupDepth = 0;
  // Opens refused while the stack was full; their closes are no-ops.
  int PopupOverflow = 0;

  // Line editor.
  bool InsertMode = true;

  // Modal states: the draw function of each open DrawScope, bottom first.
  std::vector<const DrawLayer*> layers;
  // What lies under every state (the reader's bars and page), drawn first
  // when a resize has the screen drawn afresh; none on a bare console.
  std::function<void()> underlay;
};

// Start-up of the toolkit on a back end: sizes the buffer to the back end's
// rows and columns, detects the display, sets the window to the whole screen, the
// attribute from the cell under the cursor, the popup stack empty.
void InitConsole(Console& c, Backend& backend);
// Takes up a pending resize: the buffer gets the new size (cleared), the
// window becomes the whole screen. Returns false when none was pending.
bool ApplyResize(Console& c);
// Shows the buffer now (GetKey and the key-available test also do).
void Present(Console& c);
// Shows the buffer from the middle of a long operation (the key test).
void PresentBusy(Console& c);

// Cell access, for back ends and tests. Out-of-range reads give a blank.
Cell CellAt(const Console& c, int col, int row);

// ---- Video adapter and direct screen writing ----
bool ColourDisplay(const Console& c);
void BlinkOff(Console& c);  // attribute bit 7 gives bright backgrounds
void BlinkOn(Console& c);
constexpr Byte MakeAttr(unsigned fg, unsigned bg) {
  return static_cast<Byte>((fg | (bg * 16)) & 0xFF);
}
void WriteAt(Console& c, int col, int row, Byte attr, std::string_view text);
void WriteCharsOnly(Console& c, int col, int row, std::string_view text);
void WriteAttrsOnly(Console& c, int col, int row, Byte attr, Word count);
void WriteFgBg(Console& c, int col, int row, Byte fg, Byte bg, std::string_view text);
// Where text of `length` cells starts centred between two columns (the odd
// spare cell on the right); at `left` when it fills them.
int CentredColumn(int left, int right, std::size_t length);
// Text centred between two columns.
void WriteCentred(Console& c, int left, int right, int row, Byte attr, std::string_view text);
void WriteCentredFgBg(Console& c, int left, int right, int row, Byte fg, Byte bg,
                      std::string_view text);
void ColourRect(Console& c, int left, int top, int right, int bottom, Byte fg, Byte bg);
void FillRect(Console& c, int left, int top, int right, int bottom, Byte fg, Byte bg, Byte ch);
void ClearRect(Console& c, int left, int top, int right, int bottom, Byte fg, Byte bg);
std::string RepeatChar(int count, Byte ch);
// The same for a screen as wide as the console's.
std::string RepeatAcross(const Console& c, int count, Byte ch);
std::string FillString(Byte ch, int count);
// Screen cell addresses are cell indexes: (row - 1) * ScreenCols + (col - 1),
// negative for a cell above the screen.
long CellIndex(const Console& c, int col, int row);
void CopyFromScreen(const Console& c, std::size_t cell, Cell* memory, std::size_t count);
void CopyToScreen(Console& c, const Cell* memory, std::size_t cell, std::size_t count);
void CursorTo(Console& c, int col, int row);
int CursorCol(const Console& c);
int CursorRow(const Console& c);
void ReadCursor(const Console& c, Byte& col, Byte& row, Byte& startLine, Byte& endLine);
void PlaceCursor(Console& c, int col, int row);
void SetCursorShape(Console& c, Byte startLine, Byte endLine);
// Where the visible cursor's shape starts: the underline of the display.
Byte CursorStartLine(const Console& c);
void CursorOn(Console& c);
void CursorOff(Console& c);

// ---- The console window and its text output ----
void Window(Console& c, int left, int top, int right, int bottom);
void ClrScr(Console& c);   // the window blank in CurrentAttr, cursor to its corner
void InsLine(Console& c);  // a blank line at the cursor row; the rows below move down
void DelLine(Console& c);  // the cursor row removed; the rows below move up
void ConsoleWrite(Console& c, std::string_view text);  // text output at the cursor

// ---- Keyboard ----
//
// Every modal state (a loop that waits for keys: the command loop, the menu,
// a window, a question, a prompt; and so the search, printing and a child's
// run) meets the two events that are not keys in the same way:
//
// Key::Resize  The buffer has its new size and is blank. WaitKey draws the
//              whole screen afresh (RedrawScreen: the underlay, then each
//              open DrawScope bottom up) and waits on.
// Key::Stop    The program is to end (c.stop says why). The state returns at
//              once, leaving open what it opened; every later read is
//              Key::Stop again, so the loops unwind to the application, the
//              one place that closes what is open, gives the terminal back
//              and sets the exit code.

// Shows the buffer and waits for the next key, or hands out a resize or a
// stop. A resize the key test noticed comes first.
Key GetKey(Console& c);
// The next key that is not a resize; each resize redraws the screen.
Key WaitKey(Console& c);
// WaitKey for the loops that answer the mouse: a button or wheel pressed
// comes as a Mouse key too (a release or a move is dropped).
Key WaitKeyOrMouse(Console& c);
// The next key typed while a long operation runs, if one is waiting; a
// resize meanwhile redraws the screen.
std::optional<Key> TypedKey(Console& c);
// One letter out of `letters` (upper case; kEsc and kEnter may be among
// them), the key folded first; extended keys answer nothing, though their
// code may be a letter's (PgDn is 51h, "Q"). Gives Key::Stop on a stop.
Key AwaitLetter(Console& c, std::string_view letters);
// The key-available test: true when a key (or a stop) is waiting. It notes
// a resize but leaves it to the next GetKey, never in the middle of a long
// operation.
bool KeyPressed(Console& c);
// True once a stop was asked for: every loop returns at once.
bool Stopping(const Console& c);
// Shows the buffer, then waits ms milliseconds without reading keys.
void Delay(Console& c, int ms);

// ---- Modal states on one stack ----
// Registers a draw function for the life of a waiting state.
class DrawScope {
 public:
  enum class Covers { Part, Whole };
  DrawScope(Console& c, std::function<void()> draw, Covers covers = Covers::Part);
  ~DrawScope();
  DrawScope(const DrawScope&) = delete;
  DrawScope& operator=(const DrawScope&) = delete;

 private:
  Console& c_;
  DrawLayer layer_;
};

// True when an open scope covers the whole screen.
bool ScreenCovered(const Console& c);
// Every open scope from the bottom up; from the topmost one that covers the
// whole screen when one does.
void DrawScopes(Console& c);
// The whole screen in one pass after a resize: the underlay (unless a scope
// covers the screen), then DrawScopes.
void RedrawScreen(Console& c);

// ---- Popup windows, boxes, screen save and restore ----
void SaveRect(const Console& c, int left, int top, int right, int bottom, Cell* buffer);
void RestoreRect(Console& c, int left, int top, int right, int bottom, const Cell* buffer);
void ReadCell(const Console& c, int col, int row, Byte& attr, Byte& ch);
Byte ReadScreenChar(const Console& c, int col, int row);
void DrawBox(Console& c, int left, int top, int right, int bottom, Byte fg, Byte bg, Byte style);
void DrawPanel(Console& c, int left, int top, int right, int bottom, Byte fg, Byte bg, Byte style);
void PopupOpen(Console& c, int left, int top, int right, int bottom, Byte fg, Byte bg, Byte style);
void PopupClose(Console& c);

// ---- Line editor and prompts ----
// A field's row: from 1 an absolute row; 0 or less counts up from the last
// row (0 is the last), so that after a resize it keeps its place there.
// Edits a field until Enter, Esc, Up or Down (the key that ended it goes to
// exitKey) or a stop (exitKey is Key::Stop, the text as it stood). While it
// waits it is a DrawScope: a redraw shows it as it stands.
std::string EditField(Console& c, int col, int row, int maxLen, const std::string& defaultText,
                      Key& exitKey);
void PromptField(Console& c, int col, int row, int maxLen, std::string_view prompt,
                 std::string& text, Key& exitKey);
void ConsoleWriteAt(Console& c, int col, int row, std::string_view text);
std::string UpperString(std::string_view text);

}  // namespace tome
