#include "console/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/keymap.h"
#include "platform/signals.h"

namespace tome {
namespace {

constexpr int kEscDelayMs = 25;
constexpr int kPrivateKeyBase = 0x2000;  // codes for the sequences we define
constexpr char kTooSmallNotice[] = "Please make the window at least 80 x 24";

enum class ColourMode { Mono, Eight, Sixteen };

// How one attribute byte is shown.
struct Look {
  attr_t attrs = A_NORMAL;
  short pair = 0;
  bool blank = false;  // shown as a blank whatever the character
};

// One cell as the terminal shows it; unknown cells are always rewritten.
struct Shown {
  Cell cell;
  bool known = false;
};

// The screen as last presented, kept to repaint it when the terminal
// changes under it (a resize, a child program).
struct Frame {
  std::vector<Cell> cells;
  int rows = 0;
  Byte cursorCol = 1, cursorRow = 1;
  Byte cursorStart = 0, cursorEnd = 0;
  bool blinkOff = false;
};

struct Term {
  SCREEN* screen = nullptr;
  FILE* in = nullptr;
  FILE* out = nullptr;
  bool ownIn = false, ownOut = false;  // opened here, closed at the end
  int inFd = -1, outFd = -1;
  termios saved{};  // the terminal's modes before we took it over
  bool utf8 = true;
  ColourMode colours = ColourMode::Mono;
  KeyMap keys;
  KeyDecoder decoder;
  std::vector<BiosKey> decoded;  // keys decoded, not yet queued
  std::deque<InputEvent> events;
  Frame frame;               // what the console last asked to show
  std::vector<Shown> shown;  // what the terminal shows, 80 cells a row
  std::array<Look, 256> looks{};
  bool looksBlinkOff = false;  // the blink setting `looks` was made for
  bool tooSmall = false;       // the notice is shown instead of the screen
  int cursorVisibility = -1;   // as last set with curs_set
  bool active = false;         // between a good start and Shutdown
  bool suspended = false;      // given back for a child program
};

Millis Now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool NoColorSet() {
  const char* v = std::getenv("NO_COLOR");
  return v != nullptr && *v != '\0';
}

// ---- Colours and attributes ----

// PC colours 0-7 in ANSI numbering (ANSI swaps red/blue and yellow/cyan).
constexpr std::array<short, 8> kAnsi = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                        COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

short AnsiOf(int pc) {
  return static_cast<short>(kAnsi[pc & 7] + (pc & 8));
}

void InitPairs(int fgs, int bgs) {
  for (int bg = 0; bg < bgs; ++bg) {
    for (int fg = 0; fg < fgs; ++fg) {
      init_pair(static_cast<short>(1 + fg + fgs * bg), AnsiOf(fg), AnsiOf(bg));
    }
  }
}

ColourMode InitColours() {
  if (!has_colors() || NoColorSet() || start_color() != OK) return ColourMode::Mono;
  if (COLORS >= 16 && COLOR_PAIRS > 256) {
    InitPairs(16, 16);
    return ColourMode::Sixteen;
  }
  if (COLORS >= 8 && COLOR_PAIRS > 64) {
    InitPairs(8, 8);
    return ColourMode::Eight;
  }
  return ColourMode::Mono;
}

attr_t BlinkOf(Byte a, bool blinkOff) {
  return (a & 0x80) && !blinkOff ? A_BLINK : A_NORMAL;
}

// A monochrome adapter: bright is bold, 01h underlined, 70h reversed,
// 00h and 08h invisible.
Look MonoLook(Byte a, bool blinkOff) {
  int fg = a & 7, bg = (a >> 4) & 7;
  if (fg == 0 && bg == 0) return {A_NORMAL, 0, true};
  attr_t attrs = BlinkOf(a, blinkOff) | ((a & 8) ? A_BOLD : A_NORMAL);
  if (fg == 0 && bg == 7) attrs |= A_REVERSE;
  if (fg == 1 && bg == 0) attrs |= A_UNDERLINE;
  return {attrs, 0, false};
}

Look LookOf(Byte a, ColourMode mode, bool blinkOff) {
  switch (mode) {
    case ColourMode::Sixteen: {
      int bg = blinkOff ? a >> 4 : (a >> 4) & 7;
      return {BlinkOf(a, blinkOff), static_cast<short>(1 + (a & 15) + 16 * bg), false};
    }
    case ColourMode::Eight: {  // bright foregrounds as bold, bright backgrounds dark
      attr_t attrs = BlinkOf(a, blinkOff) | ((a & 8) ? A_BOLD : A_NORMAL);
      return {attrs, static_cast<short>(1 + (a & 7) + 8 * ((a >> 4) & 7)), false};
    }
    case ColourMode::Mono:
      break;
  }
  return MonoLook(a, blinkOff);
}

// ---- What the terminal shows ----

void Invalidate(Term& t) {
  t.shown.assign(static_cast<std::size_t>(kScreenCols * std::min(LINES, kMaxScreenRows)), {});
  werase(stdscr);
}

// The terminal's contents are unknown (a resize, a child program): repaint
// all of it.
void ForgetTerminal(Term& t) {
  Invalidate(t);
  clearok(curscr, TRUE);
  t.cursorVisibility = -1;
}

void SetLooks(Term& t, bool blinkOff) {
  for (int a = 0; a < 256; ++a) t.looks[a] = LookOf(static_cast<Byte>(a), t.colours, blinkOff);
  t.looksBlinkOff = blinkOff;
  Invalidate(t);
}

wchar_t Glyph(const Term& t, Byte ch, attr_t& attrs) {
  if (t.utf8) return static_cast<wchar_t>(Cp437ToUnicode(ch));
  if (ch >= 0x20 && ch < 0x7F) return ch;
  Cp437Fallback fallback = FallbackFor(ch);
  if (fallback.acs == 0) return static_cast<Byte>(fallback.ascii);
  attrs |= A_ALTCHARSET;
  return static_cast<Byte>(fallback.acs);
}

cchar_t MakeCchar(const Term& t, Cell cell) {
  const Look& look = t.looks[cell.attr];
  attr_t attrs = look.attrs;
  wchar_t text[2] = {look.blank ? L' ' : Glyph(t, cell.ch, attrs), L'\0'};
  cchar_t cc{};
  setcchar(&cc, text, attrs, look.pair, nullptr);
  return cc;
}

Shown* ShownRow(Term& t, int row) {
  return t.shown.data() + static_cast<std::ptrdiff_t>(row - 1) * kScreenCols;
}

void ForgetRows(Term& t, int top, int bottom) {
  for (int r = top; r <= bottom; ++r) std::fill_n(ShownRow(t, r), kScreenCols, Shown{});
}

// Rows top..bottom moved by `lines` (positive: down); the rows they leave
// are blank on the terminal and unknown here.
void ShiftShown(Term& t, int top, int bottom, int lines) {
  Shown* first = ShownRow(t, top);
  Shown* last = ShownRow(t, bottom + 1);
  std::ptrdiff_t cells = static_cast<std::ptrdiff_t>(std::abs(lines)) * kScreenCols;
  if (lines > 0) {
    std::copy_backward(first, last - cells, last);
    std::fill(first, first + cells, Shown{});
  } else {
    std::copy(first + cells, last, first);
    std::fill(last - cells, last, Shown{});
  }
}

void ScrollTerminal(int top, int bottom, int lines) {
  wsetscrreg(stdscr, top - 1, bottom - 1);
  scrollok(stdscr, TRUE);
  wscrl(stdscr, -lines);
  scrollok(stdscr, FALSE);
  wsetscrreg(stdscr, 0, LINES - 1);
}

void ApplyScroll(Term& t, const ScrollHint& hint, int rows) {
  int top = std::max(hint.top, 1), bottom = std::min(hint.bottom, rows);
  if (top > bottom || hint.lines == 0) return;
  if (std::abs(hint.lines) > bottom - top) return ForgetRows(t, top, bottom);
  ScrollTerminal(top, bottom, hint.lines);
  ShiftShown(t, top, bottom, hint.lines);
}

bool Unchanged(const Shown& shown, Cell cell) {
  return shown.known && shown.cell == cell;
}

// Sends the cells of one row that differ from what the terminal shows.
void WriteRow(Term& t, int row) {
  const Cell* cells = &t.frame.cells[static_cast<std::size_t>(row - 1) * kScreenCols];
  Shown* shown = ShownRow(t, row);
  std::array<cchar_t, kScreenCols> run;
  for (int col = 0; col < kScreenCols;) {
    if (Unchanged(shown[col], cells[col])) {
      ++col;
      continue;
    }
    int start = col, n = 0;
    for (; col < kScreenCols && !Unchanged(shown[col], cells[col]); ++col, ++n) {
      run[n] = MakeCchar(t, cells[col]);
      shown[col] = {cells[col], true};
    }
    mvwadd_wchnstr(stdscr, row - 1, start, run.data(), n);
  }
}

void SetCursorVisibility(Term& t, int visibility) {
  if (t.cursorVisibility == visibility) return;
  curs_set(visibility);
  t.cursorVisibility = visibility;
}

void PlaceCursor(Term& t, int rows) {
  const Frame& f = t.frame;
  bool visible = (f.cursorStart != 0 || f.cursorEnd != 0) && f.cursorRow >= 1 &&
                 f.cursorRow <= rows && f.cursorCol >= 1 && f.cursorCol <= kScreenCols;
  // A hidden cursor is left wherever the last write put it.
  leaveok(stdscr, visible ? FALSE : TRUE);
  if (visible) wmove(stdscr, f.cursorRow - 1, f.cursorCol - 1);
  SetCursorVisibility(t, visible ? 1 : 0);
}

int VisibleRows(const Term& t) {
  int cellRows = static_cast<int>(t.frame.cells.size()) / kScreenCols;
  int shownRows = static_cast<int>(t.shown.size()) / kScreenCols;
  return std::min({t.frame.rows, cellRows, shownRows, LINES});
}

void ShowTooSmall(Term& t) {
  t.tooSmall = true;
  werase(stdscr);
  mvwaddnstr(stdscr, 0, 0, kTooSmallNotice, COLS);
  SetCursorVisibility(t, 0);
  wnoutrefresh(stdscr);
  doupdate();
}

// Brings the terminal to the frame: the row moves first, as scrolls, then
// the cells that still differ, then the cursor.
void Draw(Term& t, const std::vector<ScrollHint>& scrolls) {
  if (COLS < kScreenCols || LINES < kMinScreenRows) return ShowTooSmall(t);
  if (t.tooSmall) {
    t.tooSmall = false;
    ForgetTerminal(t);
  }
  if (t.frame.blinkOff != t.looksBlinkOff) SetLooks(t, t.frame.blinkOff);
  int rows = VisibleRows(t);
  for (const ScrollHint& hint : scrolls) ApplyScroll(t, hint, rows);
  for (int row = 1; row <= rows; ++row) WriteRow(t, row);
  PlaceCursor(t, rows);
  wnoutrefresh(stdscr);
  doupdate();
}

void Show(Term& t, const Console& c) {
  if (!t.active || t.suspended) return;
  Frame& f = t.frame;
  f.cells = c.cells;
  f.rows = c.ScreenRows;
  f.cursorCol = c.cursorCol;
  f.cursorRow = c.cursorRow;
  f.cursorStart = c.cursorStart;
  f.cursorEnd = c.cursorEnd;
  f.blinkOff = c.blinkOff;
  Draw(t, c.scrolls);
}

// Shows the last frame again on a terminal whose contents are unknown.
void Repaint(Term& t) {
  ForgetTerminal(t);
  Draw(t, {});
}

// ---- Keys and other input ----

int ClampedRows() {
  return std::clamp(LINES, kMinScreenRows, kMaxScreenRows);
}

std::optional<std::string> Capability(const std::string& name) {
  const char* s = tigetstr(name.c_str());
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return std::nullopt;
  return s;
}

KeyMap LearnTerminalKeys() {
  KeySource source{
      Capability,
      [](const std::string& seq) { return key_defined(seq.c_str()); },
      [](const std::string& seq, int code) { return define_key(seq.c_str(), code) == OK; },
  };
  return LearnKeys(source, kPrivateKeyBase);
}

void QueueDecoded(Term& t) {
  for (BiosKey key : t.decoded) t.events.push_back({InputEvent::Kind::Key, key, 0});
  t.decoded.clear();
}

// The screen is repainted at once (or the notice shown), not at the
// console's next Present, which may be a while.
void QueueResize(Term& t) {
  Repaint(t);
  t.events.push_back({InputEvent::Kind::Resize, {}, ClampedRows()});
}

// SIGWINCH is ours, not ncurses': tell it the new size (it then reports
// KEY_RESIZE like its own handler would).
void TakeWindowSize(const Term& t) {
  winsize ws{};
  if (ioctl(t.outFd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
  if (is_term_resized(ws.ws_row, ws.ws_col)) resizeterm(ws.ws_row, ws.ws_col);
}

// Reads everything ncurses has, so that nothing waits in its buffer while
// we poll the descriptor.
void ReadAvailable(Term& t) {
  wint_t wch = 0;
  for (int r; (r = wget_wch(stdscr, &wch)) != ERR;) {
    if (r == KEY_CODE_YES && wch == KEY_RESIZE) {
      QueueResize(t);
      continue;
    }
    FeedKey(t.decoder, t.keys, {r == KEY_CODE_YES, static_cast<int>(wch)}, Now(), t.decoded);
    QueueDecoded(t);
  }
  ExpireKeys(t.decoder, Now(), t.decoded);
  QueueDecoded(t);
}

std::optional<InputEvent> Poll(Term& t) {
  if (!t.active) return std::nullopt;
  if (TakeStopRequest()) {
    t.events.clear();
    return InputEvent{InputEvent::Kind::Break, {}, 0};
  }
  if (t.suspended) return std::nullopt;
  if (TakeWindowChange()) TakeWindowSize(t);
  if (t.events.empty()) ReadAvailable(t);
  if (t.events.empty()) return std::nullopt;
  InputEvent e = t.events.front();
  t.events.pop_front();
  return e;
}

// Sleeps until a key, a signal or the decoder's deadline. False when the
// terminal has gone away.
bool SleepUntilInput(const Term& t) {
  std::array<pollfd, 2> fds = {{{SignalWakeFd(), POLLIN, 0}, {t.inFd, POLLIN, 0}}};
  nfds_t count = t.suspended ? 1 : 2;  // a child owns the terminal's input
  int timeout = -1;
  if (auto deadline = KeyDeadline(t.decoder)) {
    timeout = static_cast<int>(std::clamp<Millis>(*deadline - Now(), 0, 1000));
  }
  if (poll(fds.data(), count, timeout) < 0) return errno == EINTR;
  if (fds[0].revents & POLLIN) DrainSignalWake();
  short gone = POLLHUP | POLLERR | POLLNVAL;
  return count == 1 || (fds[1].revents & POLLIN) || !(fds[1].revents & gone);
}

InputEvent Wait(Term& t) {
  for (;;) {
    if (auto e = Poll(t)) return *e;
    // A terminal that hung up or was shut down sends nothing more: end as
    // on a hang-up rather than wait forever.
    if (!t.active || !SleepUntilInput(t)) return {InputEvent::Kind::Break, {}, 0};
  }
}

// ---- Taking the terminal and giving it back ----

std::string StripPadding(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 2, "$<") == 0 && s.find('>', i) != std::string_view::npos) {
      i = s.find('>', i);
    } else {
      out += s[i];
    }
  }
  return out;
}

// What a dying program writes: attributes and colours off, cursor shown,
// keypad and alternate screen left.
std::string ResetBytes() {
  std::string reset;
  for (const char* cap : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) {
    if (auto s = Capability(cap)) reset += StripPadding(*s);
  }
  return reset;
}

void SetModes(Term& t) {
  raw();  // Ctrl-C, Ctrl-S, Ctrl-Q arrive as keys
  noecho();
  nonl();  // Enter is 13
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  nodelay(stdscr, TRUE);
  idlok(stdscr, TRUE);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscDelayMs);
  t.decoder.gap = get_escdelay();
}

void CloseFiles(Term& t) {
  if (t.ownIn && t.in != nullptr) std::fclose(t.in);
  if (t.ownOut && t.out != nullptr) std::fclose(t.out);
  t.in = t.out = nullptr;
}

FILE* OpenFile(int fd, int standardFd, FILE* standard, const char* mode, bool& own) {
  own = fd != standardFd;
  if (!own) return standard;
  int copy = dup(fd);
  FILE* f = copy < 0 ? nullptr : fdopen(copy, mode);
  if (f == nullptr && copy >= 0) close(copy);
  return f;
}

bool OpenFiles(Term& t) {
  t.in = OpenFile(t.inFd, STDIN_FILENO, stdin, "r", t.ownIn);
  t.out = OpenFile(t.outFd, STDOUT_FILENO, stdout, "w", t.ownOut);
  if (t.in != nullptr && t.out != nullptr) return true;
  CloseFiles(t);
  return false;
}

bool StartCurses(Term& t, const char* term) {
  use_extended_names(TRUE);
  t.screen = newterm(term, t.out, t.in);
  if (t.screen == nullptr) {
    std::fprintf(stderr, "Unknown terminal type \"%s\": set TERM to the terminal's type.\n", term);
    return false;
  }
  set_term(t.screen);
  if (Capability("cup")) return true;
  endwin();
  delscreen(t.screen);
  t.screen = nullptr;
  std::fprintf(stderr, "The terminal type \"%s\" cannot move the cursor.\n", term);
  return false;
}

bool Open(Term& t, const char* term) {
  std::setlocale(LC_CTYPE, "");
  t.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  InstallSignalHandlers();  // before newterm, so that ncurses leaves them to us
  if (tcgetattr(t.outFd, &t.saved) != 0 || !OpenFiles(t)) return false;
  if (!StartCurses(t, term)) {
    CloseFiles(t);
    return false;
  }
  SetModes(t);
  t.colours = InitColours();
  SetLooks(t, false);
  t.keys = LearnTerminalKeys();
  ArmTerminalRestore(t.outFd, t.saved, ResetBytes());
  t.active = true;
  ForgetTerminal(t);
  return true;
}

void Close(Term& t) {
  if (!t.active) return;
  t.active = false;
  DisarmTerminalRestore();
  if (!t.suspended) endwin();
  delscreen(t.screen);
  t.screen = nullptr;
  CloseFiles(t);
}

void LendTerminal(Term& t) {
  if (!t.active || t.suspended) return;
  def_prog_mode();
  endwin();
  t.suspended = true;
  DisarmTerminalRestore();
}

void ReclaimTerminal(Term& t) {
  if (!t.active || !t.suspended) return;
  t.suspended = false;
  reset_prog_mode();
  raw();
  nonl();
  ArmTerminalRestore(t.outFd, t.saved, ResetBytes());
  Repaint(t);
}

class TerminalBackend final : public Backend {
 public:
  TerminalBackend(int inFd, int outFd) {
    t_.inFd = inFd;
    t_.outFd = outFd;
  }
  ~TerminalBackend() override { Close(t_); }
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  bool Start(const char* term) { return Open(t_, term); }

  int Rows() override { return ClampedRows(); }
  bool Colour() override { return t_.colours != ColourMode::Mono; }
  void Present(const Console& console) override { Show(t_, console); }
  std::optional<InputEvent> PollInput() override { return Poll(t_); }
  InputEvent WaitInput() override { return Wait(t_); }
  void Suspend() override { LendTerminal(t_); }
  void Resume() override { ReclaimTerminal(t_); }
  void Shutdown() override { Close(t_); }

 private:
  Term t_;
};

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend(const TerminalOptions& options) {
  int inFd = options.inFd < 0 ? STDIN_FILENO : options.inFd;
  int outFd = options.outFd < 0 ? STDOUT_FILENO : options.outFd;
  if (!isatty(inFd) || !isatty(outFd)) {
    std::fputs("This reader needs a terminal: its input and output must not be redirected.\n",
               stderr);
    return nullptr;
  }
  const char* term = options.term != nullptr ? options.term : std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    std::fputs("TERM is not set: set it to the terminal's type.\n", stderr);
    return nullptr;
  }
  auto backend = std::make_unique<TerminalBackend>(inFd, outFd);
  if (!backend->Start(term)) return nullptr;
  return backend;
}

}  // namespace tome
