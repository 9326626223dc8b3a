/*
 * Takes a program line from its text to a child process and back to the reader's page.
 * RunProgramLine parses the line, lends the terminal, and lets RunProgram find the program and
 * start it, either through the swap entry points or directly. The outcome travels in
 * r.run.RunResult, where 0 means the child ran; anything else leads to a failure message. Between
 * LendScreen and TakeScreenBack the screen belongs to the child, so the return prompt is written
 * through the backend's lent-screen call and not through the console's drawing functions.
 */
#include "menus/run_program.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "menus/program_line.h"
#include "menus/program_search.h"
#include "menus/swap.h"
#include "menus/swap_file.h"
#include "platform/cp437.h"
#include "viewer/bars.h"
#include "viewer/modal.h"
#include "viewer/screen.h"

namespace tome {

namespace {

constexpr Word kRunNotFound = 2;
constexpr Word kRunNoMemory = 8;
constexpr Word kRunRefused = 5;
constexpr int kMessageRow = 10;
constexpr std::string_view kReturnPrompt = "Press any key to return to text viewer";

struct StartError {
  int error;
  Word result;
};

// Errors missing from this table come out of StartResult as kRunRefused; EACCES, for one, gives 5.
constexpr StartError kStartErrors[] = {
    {ENOENT, kRunNotFound},
    {ENOMEM, kRunNoMemory},
    {E2BIG, kRunNoMemory},
};

// The screen as the child gets it, with the program's name on top.
void LendScreen(Reader& r, const std::string& name) {
  GiveScreenBack(r);
  Backend& b = *r.console.backend;
  b.Suspend();
  b.ClearLent("Executing " + name);
}

void TakeScreenBack(Reader& r) {
  r.console.backend->Resume();
  InitScreen(r);
}

std::vector<std::string> FailureLines(Word result, const std::string& name) {
  if (result == kRunNotFound) return {name + " not found.  Press any key."};
  if (result != kRunNoMemory) return {"Cannot execute " + name + "   Press any key."};
  return {"Not enough memory to run program.", "Consider increasing the availability of",
          "either EMS memory or disk space on current drive.", "Press any key."};
}

void DrawFailure(Reader& r, const std::vector<std::string>& lines) {
  Console& c = r.console;
  FillRect(c, 1, 1, kScreenCols, ScreenRows(r), 7, 0, ' ');
  int row = kMessageRow;
  // One line stands on row 10; the four about memory take rows 10 to 13.
  for (const std::string& line : lines) WriteCentredFgBg(c, 1, kScreenCols, row++, 14, 0, line);
}

void ReportFailure(Reader& r, const std::string& name) {
  // The message is drawn on the reader's own console, so the screen has to be taken back first.
  TakeScreenBack(r);
  // Declared before the DrawScope, whose callback holds it by reference and may draw it again
  // while the key is awaited.
  const std::vector<std::string> lines = FailureLines(r.run.RunResult, name);
  DrawFailure(r, lines);
  const DrawScope failure(
      r.console, [&] { DrawFailure(r, lines); }, DrawScope::Covers::Whole);
  WaitKey(r.console);
}

// Over whatever the child left on the last row.
void ShowReturnPrompt(Reader& r) {
  // The prompt has 38 characters, so on 80 columns it starts at 1 + 42 / 2 = 22.
  const int col = 1 + (kScreenCols - static_cast<int>(kReturnPrompt.size())) / 2;
  r.console.backend->WriteLent(col, ScreenRows(r), MakeAttr(14, 0), kReturnPrompt);
}

void AwaitReturnKey(Reader& r) {
  r.console.backend->TakeKeys();
  // The prompt goes on the last row, so the row count is read again before it is placed.
  ReadScreenRows(r);
  ShowReturnPrompt(r);
  // The screen is the child's: nothing of the reader's is drawn under it.
  const DrawScope prompt(
      r.console, [&r] { ShowReturnPrompt(r); }, DrawScope::Covers::Whole);
  WaitKey(r.console);
}

bool SwapReady(Reader& r, const std::string& swapPath) {
  const SwapEntryPoints& e = r.swapEntryPoints;
  // False here is no failure of the run: RunProgram then starts the child without swapping.
  return e.SwapPrepare != nullptr && e.SwapPrepare(r.swap, ReaderSwapRegion(r), swapPath);
}

// The swap file goes even when the reader could not be brought back.
void RunSwapped(Reader& r, const std::string& path, const std::string& parameters) {
  const SwapRunResult run = r.swapEntryPoints.SwapRunChild(r.swap, path, parameters);
  r.swapEntryPoints.SwapRelease(r.swap);
  r.run.RunResult = run.result;
  // A nonzero exit code here asks the reader itself to end, which RunProgramLine notices through
  // Stopping.
  if (run.exitCode != 0) RequestExit(r, run.exitCode);
}

}  // namespace

std::vector<std::string> ChildArguments(const std::string& path, const std::string& parameters) {
  // Only the parameters are converted; the path is already UTF-8 and goes in front as argument 0,
  // whole even if it contains blanks.
  std::vector<std::string> argv = SplitArguments(Cp437AsUtf8(parameters));
  argv.insert(argv.begin(), path);
  return argv;
}

Word StartResult(const ChildResult& child) {
  if (child.started()) return 0;
  for (const StartError& e : kStartErrors) {
    if (e.error == child.start.error) return e.result;
  }
  return kRunRefused;
}

bool RunProgramLine(Reader& r, std::string_view line) {
  const std::optional<ProgramCommand> command = ParseProgramLine(r.run, line);
  if (!command) return false;
  LendScreen(r, command->name);
  // A copy that RunProgram may overwrite with the path it found, so a failure message can name
  // that path while the "Executing" line showed the name as written.
  std::string name = command->name;
  RunProgram(r, name, command->parameters, r.run.NoSwapOption);
  // Tested before RunResult, so that a reader about to end neither shows a failure nor waits for a
  // key.
  if (Stopping(r)) return false;
  if (r.run.RunResult != 0) {
    ReportFailure(r, name);
    return false;
  }
  if (!r.run.NoPauseOption) AwaitReturnKey(r);
  if (Stopping(r)) return false;
  TakeScreenBack(r);
  Redraw(r);
  return true;
}

void RunProgram(Reader& r, std::string& name, const std::string& parameters, bool noSwap) {
  const char* path = std::getenv("PATH");
  const FoundProgram found = FindProgram(Cp437AsUtf8(name), path != nullptr ? path : "");
  // Provisional: it stands only if the function returns before a start is tried. A name written as
  // a path goes on even when it was not found, and the attempt then sets the result.
  r.run.RunResult = found.found ? 0 : kRunNotFound;
  if (found.found) name = Utf8AsCp437(found.path);
  // A bare name is never run from the current directory unless PATH says so.
  if (!found.found && !WrittenAsPath(found.path)) return;
  // The swap file's name is chosen (its folder made) only for a run that may swap.
  if (!noSwap && SwapReady(r, ChooseSwapPath(r.run))) return RunSwapped(r, found.path, parameters);
  RunWithoutSwap(r, found.path, parameters);
}

void RunWithoutSwap(Reader& r, const std::string& path, const std::string& parameters) {
  r.run.RunResult = StartResult(RunChild(path, ChildArguments(path, parameters)));
}

}  // namespace tome
