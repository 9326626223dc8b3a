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
#include <utility>
#include <vector>

#include "console/keymap.h"
#include "console/terminal_caps.h"
#include "console/terminal_paint.h"
#include "platform/files.h"
#include "platform/signals.h"

namespace tome {
namespace {

constexpr int kEscDelayMs = 25;
// While the program is busy, frames go out at most this often: a search or
// an output job checks the keys hundreds of times a second.
constexpr Millis kBusyFrameMs = 40;
constexpr char kTooSmallNotice[] = "Please make the window at least 80 x 24";
constexpr Key kBreak = StopFor(StopRequest::Break);
constexpr Byte kSuspendKey = 26;  // Ctrl-Z

// The terminal's entry comes from terminfo; the painter draws and the
// decoder reads the bytes typed.
struct Term {
  int inFd = -1, outFd = -1;
  termios saved{};  // the terminal's modes before we took it over
  termios taken{};  // ours
  bool utf8 = true;
  bool mouse = false;
  Painter painter;
  std::string enter, leave;  // the strings that take the screen and give it back
  KeyDecoder decoder;
  std::vector<Key> decoded;  // keys decoded, not yet queued
  std::deque<Key> events;
  Frame frame;             // what the console last asked to show
  bool tooSmall = false;   // the notice is shown instead of the screen
  bool active = false;     // between a good start and Shutdown
  bool suspended = false;  // given back for a child program
  bool keysTaken = false;  // while suspended: its keys read again, its screen the child's

  // Frames of a busy program held back (kBusyFrameMs).
  Millis lastDraw = 0;  // when the screen was last sent
};

Millis Now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// ---- Output ----

// Write errors are left unsaid: a terminal that has gone has nothing more
// to be shown, and its hang-up comes as input.
void Flush(Term& t) {
  WriteAll(t.outFd, TakeOutput(t.painter));
}

int EnvNumber(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::atoi(v) : 0;
}

// The window's size as the terminal tells it, else as the environment or
// the terminal's entry does.
std::pair<int, int> TerminalSize(const Term& t) {
  winsize ws{};
  if (ioctl(t.outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    return {ws.ws_row, ws.ws_col};
  }
  int rows = EnvNumber("LINES"), cols = EnvNumber("COLUMNS");
  if (rows <= 0) rows = std::max(tigetnum("lines"), kMinScreenRows);
  if (cols <= 0) cols = std::max(tigetnum("cols"), kScreenCols);
  return {rows, cols};
}

bool TooSmall(const Painter& p) {
  return p.cols < kScreenCols || p.rows < kMinScreenRows;
}

void Draw(Term& t) {
  Painter& p = t.painter;
  if (TooSmall(p)) {
    if (!t.tooSmall) PaintNotice(p, kTooSmallNotice);
    t.tooSmall = true;
  } else {
    if (t.tooSmall) ClearScreen(p);
    t.tooSmall = false;
    PaintFrame(p, t.frame);
  }
  Flush(t);
  t.lastDraw = Now();
}

void TakeFrame(Term& t, const Console& c) {
  Frame& f = t.frame;
  f.cells = c.cells;
  f.rows = c.ScreenRows;
  f.cols = c.ScreenCols;
  f.cursorCol = c.cursorCol;
  f.cursorRow = c.cursorRow;
  f.cursorVisible = c.cursorStart != 0 || c.cursorEnd != 0;
  f.blinkOff = c.blinkOff;
}

void Show(Term& t, const Console& c) {
  if (!t.active || t.suspended) return;
  TakeFrame(t, c);
  Draw(t);
}

// A frame held back is not even copied: the next Present (every wait for a
// key or a delay begins with one) takes the screen as it stands then.
void ShowBusy(Term& t, const Console& c) {
  if (!t.active || t.suspended) return;
  if (Now() - t.lastDraw < kBusyFrameMs) return;
  TakeFrame(t, c);
  Draw(t);
}

// Mode 1049's alternate screen starts out blank; others are cleared.
void StartScreen(Term& t) {
  ForgetScreen(t.painter);
  t.tooSmall = false;
  if (t.enter.find("\x1b[?1049h") != std::string::npos) {
    AssumeCleared(t.painter);
  } else if (!TooSmall(t.painter)) {
    ClearScreen(t.painter);
  }
}

// The terminal's contents are unknown (a resize, a stop): show the last
// frame again.
void Repaint(Term& t) {
  ForgetScreen(t.painter);
  t.tooSmall = false;
  if (!TooSmall(t.painter)) ClearScreen(t.painter);
  Draw(t);
}

void TakeScreen(Term& t) {
  WriteAll(t.outFd, t.enter);
  StartScreen(t);
  Draw(t);
}

void GiveScreen(Term& t) {
  PaintLeave(t.painter);
  Flush(t);
  WriteAll(t.outFd, t.leave);
  tcsetattr(t.outFd, TCSADRAIN, &t.saved);
}

// ---- Keys and other input ----

int ClampedRows(const Term& t) {
  return std::clamp(t.painter.rows, kMinScreenRows, kMaxScreenRows);
}

int ClampedCols(const Term& t) {
  return t.painter.width;
}

// The ways out of the too-small notice: Q quits, Ctrl-C breaks. They come
// as stop requests rather than keys, so that they end the program from
// whatever it was showing, with the exit code of its Q (0) or of a break.
std::optional<Key> NoticeExit(Key key) {
  if (FoldKey(key) == Plain('Q')) return StopFor(StopRequest::Quit);
  if (key == Plain(key::kCtrlC)) return kBreak;
  return std::nullopt;
}

// Ctrl-Z stops the program, as the terminal would have but for raw mode.
// Other keys typed while the too-small notice stands are dropped: the user
// cannot see what they would do. On a child's screen there is no notice.
void QueueDecoded(Term& t) {
  for (const Key& key : t.decoded) {
    if (key == Plain(kSuspendKey)) {
      StopProgram();
    } else if (!TooSmall(t.painter) || t.suspended) {
      t.events.push_back(key);
    } else if (auto way = NoticeExit(key)) {
      t.events.push_back(*way);
    }
  }
  t.decoded.clear();
}

void Arm(const Term& t);

// The screen is repainted at once (or the notice shown), not at the
// console's next Present, which may be a while; a child's screen is not ours
// to paint.
void TakeWindowSize(Term& t) {
  auto [rows, cols] = TerminalSize(t);
  if (rows == t.painter.rows && cols == t.painter.cols) return;
  ResizePainter(t.painter, rows, cols);
  if (!t.suspended) {
    Arm(t);
    Repaint(t);
  }
  t.events.push_back(ResizeTo(ClampedRows(t), ClampedCols(t)));
}

// After a stop nothing the terminal shows is known, and its size may have
// changed meanwhile without a word to us.
void Continued(Term& t) {
  auto [rows, cols] = TerminalSize(t);
  if (rows != t.painter.rows || cols != t.painter.cols) return TakeWindowSize(t);
  if (!t.suspended) Repaint(t);
}

bool Readable(int fd, Millis wait) {
  pollfd input{fd, POLLIN, 0};
  return poll(&input, 1, static_cast<int>(std::max<Millis>(wait, 0))) > 0 &&
         (input.revents & POLLIN);
}

// False when the terminal has gone (its hang-up is found by the caller).
bool ReadReady(Term& t) {
  std::array<char, 256> bytes;
  while (Readable(t.inFd, 0)) {
    const ssize_t n = read(t.inFd, bytes.data(), bytes.size());
    if (n <= 0) return n < 0 && errno == EINTR;
    FeedBytes(t.decoder, {bytes.data(), static_cast<std::size_t>(n)}, Now(), t.decoded);
  }
  return true;
}

// Reads all the terminal has sent before deciding what is held, and while
// a key is begun (an ESC, a sequence) waits the gap for its rest: the key
// test of a busy program sees an Esc as surely as a wait for a key does.
void ReadAvailable(Term& t) {
  bool open = ReadReady(t);
  for (auto deadline = KeyDeadline(t.decoder); open && deadline;
       deadline = KeyDeadline(t.decoder)) {
    if (*deadline <= Now() || !Readable(t.inFd, *deadline - Now())) break;
    open = ReadReady(t);
  }
  ExpireKeys(t.decoder, Now(), t.decoded);
  QueueDecoded(t);
}

// A terminal that hung up stays readable, every read giving nothing; a
// terminal that is not our controlling one sends no SIGHUP for it either.
bool HungUp(const Term& t) {
  pollfd input{t.inFd, POLLIN, 0};
  return poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL));
}

// A hang-up ends the program as SIGHUP does.
std::optional<Key> Poll(Term& t) {
  if (!t.active) return std::nullopt;
  if (TakeStopRequest()) {
    t.events.clear();
    return kBreak;
  }
  if (t.suspended && !t.keysTaken) return std::nullopt;
  if (TakeContinued()) Continued(t);
  if (TakeWindowChange()) TakeWindowSize(t);
  if (t.events.empty()) ReadAvailable(t);
  if (t.events.empty()) return HungUp(t) ? std::optional(kBreak) : std::nullopt;
  Key e = t.events.front();
  t.events.pop_front();
  return e;
}

// Sleeps until a key, a signal, a hang-up or the decoder's deadline. False
// when it cannot.
bool SleepUntilInput(const Term& t) {
  std::array<pollfd, 2> fds = {{{SignalWakeFd(), POLLIN, 0}, {t.inFd, POLLIN, 0}}};
  nfds_t count = t.suspended && !t.keysTaken ? 1 : 2;  // a child owns the terminal's input
  int timeout = -1;
  if (auto deadline = KeyDeadline(t.decoder)) {
    timeout = static_cast<int>(std::clamp<Millis>(*deadline - Now(), 0, 1000));
  }
  if (poll(fds.data(), count, timeout) < 0) return errno == EINTR;
  if (fds[0].revents & POLLIN) DrainSignalWake();
  return true;
}

Key Wait(Term& t) {
  for (;;) {
    if (auto e = Poll(t)) return *e;
    if (!t.active || !SleepUntilInput(t)) return kBreak;
  }
}

// Signals wake the wait without ending it, unless one asks to stop.
void Pause(int ms) {
  const Millis end = Now() + ms;
  for (Millis left = ms; left > 0 && !StopRequestPending(); left = end - Now()) {
    pollfd wake{SignalWakeFd(), POLLIN, 0};
    if (poll(&wake, 1, static_cast<int>(left)) > 0) DrainSignalWake();
  }
}

void Ring(Term& t) {
  if (!t.active || t.suspended) return;
  Flush(t);
  WriteAll(t.outFd, "\a");
}

// ---- Taking the terminal and giving it back ----

// How the screen is given back: the alternate screen left, or on a
// terminal without one the last screen cleared, the cursor at its top left,
// so that the shell's prompt does not land amid it.
std::string LeaveBytes(const TermCaps& caps) {
  return caps.rmcup.empty() ? caps.clear : caps.rmcup;
}

// Presses and releases in SGR form: any column, and no byte a UTF-8
// decoder would take for text.
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1000l";

std::string MouseOff(const Term& t) {
  return t.mouse ? std::string(kMouseOff) : std::string();
}

// What a dying program writes: attributes and colours off, cursor shown,
// the screen given back.
std::string ResetBytes(const TermCaps& caps) {
  return caps.sgr0 + caps.op + caps.cnorm + LeaveBytes(caps);
}

// Keys come raw: Ctrl-C, Ctrl-S, Ctrl-Q and Ctrl-Z arrive as keys, Enter
// as 13, nothing echoed; a line feed leaves the column alone (the painter
// scrolls by it), and an interrupt does not flush what was typed.
termios RawModes(termios m) {
  m.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | BRKINT | PARMRK);
  m.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  m.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | IEXTEN | ECHO | ECHONL);
  m.c_lflag |= NOFLSH;
  m.c_cc[VMIN] = 1;
  m.c_cc[VTIME] = 0;
  return m;
}

void SetModes(Term& t) {
  t.taken = RawModes(t.saved);
  tcsetattr(t.outFd, TCSADRAIN, &t.taken);
  const char* delay = std::getenv("ESCDELAY");
  t.decoder.gap = delay != nullptr ? std::max(std::atoi(delay), 0) : kEscDelayMs;
  t.decoder.utf8 = t.utf8;
}

void SetUpDrawing(Term& t) {
  TermCaps caps = ReadTermCaps();
  t.enter = caps.smcup + (t.utf8 ? "" : caps.enacs);
  t.leave = MouseOff(t) + LeaveBytes(caps);
  if (t.mouse) t.enter += kMouseOn;
  auto [rows, cols] = TerminalSize(t);
  SetUpPainter(t.painter, caps, ColourModeFor(caps), t.utf8, rows, cols);
}

bool Refuse(const std::string& refusal) {
  std::fprintf(stderr, "%s\n", refusal.c_str());
  return false;
}

// The scroll region's reset depends on the window's height: armed again
// when that changes.
void Arm(const Term& t) {
  ArmTerminalRetake(t.taken, t.enter);
  ArmTerminalRestore(t.outFd, t.saved,
                     MouseOff(t) + RegionReset(t.painter) + ResetBytes(t.painter.caps));
}

// Keys taken on a child's screen: given back, that screen stays.
void ArmKeysOnly(const Term& t) {
  const TermCaps& caps = t.painter.caps;
  ArmTerminalRetake(t.taken, caps.civis);
  ArmTerminalRestore(t.outFd, t.saved, caps.sgr0 + caps.op + caps.cnorm);
}

bool Open(Term& t, const char* term) {
  std::setlocale(LC_CTYPE, "");
  t.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  InstallSignalHandlers();
  if (tcgetattr(t.outFd, &t.saved) != 0) return false;
  if (std::string refusal; !LoadEntry(term, t.outFd, refusal)) return Refuse(refusal);
  SetModes(t);
  SetUpDrawing(t);
  t.decoder.entry = ReadEntryKeys(Capability);
  Arm(t);
  t.active = true;
  TakeScreen(t);
  return true;
}

void GiveKeys(Term& t) {
  PaintLeave(t.painter);
  Flush(t);
  tcsetattr(t.outFd, TCSADRAIN, &t.saved);
}

void Close(Term& t) {
  if (!t.active) return;
  t.active = false;
  DisarmTerminalRestore();
  if (!t.suspended) GiveScreen(t);
  if (t.suspended) GiveKeys(t);  // as the child left it, or taken at the prompt
  UnloadEntry();
}

void LendTerminal(Term& t) {
  if (!t.active || t.suspended) return;
  DisarmTerminalRestore();
  GiveScreen(t);
  t.suspended = true;
  t.keysTaken = false;
}

// The child may have resized the window: the new size is known before
// anything is drawn, and told as a resize.
void ReclaimTerminal(Term& t) {
  if (!t.active || !t.suspended) return;
  // Keys taken there mean a prompt was written over the child's screen: the
  // cursor goes to a line of its own below, where the shell goes on later.
  if (t.keysTaken) WriteAll(t.outFd, "\r\n");
  TakeWindowSize(t);
  t.suspended = t.keysTaken = false;
  tcsetattr(t.outFd, TCSADRAIN, &t.taken);
  Arm(t);
  TakeScreen(t);
}

bool Lent(const Term& t) {
  return t.active && t.suspended;
}

void ClearLentScreen(Term& t, std::string_view heading) {
  if (!Lent(t)) return;
  ForgetScreen(t.painter);
  ClearScreen(t.painter);
  PaintText(t.painter, 1, 1, 0x07, heading);
  WriteAll(t.outFd, TakeOutput(t.painter) + "\r\n");
}

void WriteOnLentScreen(Term& t, int col, int row, Byte attr, std::string_view text) {
  if (!Lent(t)) return;
  PaintText(t.painter, col, row, attr, text);
  Flush(t);
}

// Raw again, the cursor hidden, on the child's screen.
void TakeLentKeys(Term& t) {
  if (!Lent(t) || t.keysTaken) return;
  t.keysTaken = true;
  TakeWindowSize(t);
  tcsetattr(t.outFd, TCSADRAIN, &t.taken);
  ArmKeysOnly(t);
  WriteAll(t.outFd, t.painter.caps.civis);
  ForgetScreen(t.painter);  // its cursor too: giving the keys back shows it
}

class TerminalBackend final : public Backend {
 public:
  TerminalBackend(int inFd, int outFd, bool mouse) {
    t_.inFd = inFd;
    t_.outFd = outFd;
    t_.mouse = mouse;
  }
  ~TerminalBackend() override { Close(t_); }
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  bool Start(const char* term) { return Open(t_, term); }

  int Rows() override { return ClampedRows(t_); }
  int Cols() override { return ClampedCols(t_); }
  bool Colour() override { return t_.painter.mode != ColourMode::Mono; }
  void Present(const Console& console) override { Show(t_, console); }
  void PresentBusy(const Console& console) override { ShowBusy(t_, console); }
  std::optional<Key> PollInput() override { return Poll(t_); }
  Key WaitInput() override { return Wait(t_); }
  void Suspend() override { LendTerminal(t_); }
  void Resume() override { ReclaimTerminal(t_); }
  void ClearLent(std::string_view heading) override { ClearLentScreen(t_, heading); }
  void WriteLent(int col, int row, Byte attr, std::string_view text) override {
    WriteOnLentScreen(t_, col, row, attr, text);
  }
  void TakeKeys() override { TakeLentKeys(t_); }
  void Shutdown() override { Close(t_); }
  void Delay(int ms) override { Pause(ms); }
  void Bell() override { Ring(t_); }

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
  auto backend = std::make_unique<TerminalBackend>(inFd, outFd, options.mouse);
  if (!backend->Start(term)) return nullptr;
  return backend;
}

}  // namespace tome
