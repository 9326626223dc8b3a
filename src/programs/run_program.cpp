#include "programs/run_program.h"

#include <vector>

#include "platform/cp437.h"
#include "platform/paths.h"
#include "programs/child.h"
#include "programs/program_line.h"
#include "programs/program_search.h"
#include "programs/program_state.h"
#include "programs/swap.h"
#include "programs/swap_file.h"
#include "viewer/bars.h"
#include "viewer/modal.h"
#include "viewer/screen.h"

namespace tome {

namespace {

constexpr int kMessageRow = 10;
constexpr std::string_view kReturnPrompt = "Press any key to return to text viewer";

// The screen as the child gets it, with the program's name on top.
void LendScreen(Viewer& r, const std::string& name) {
  GiveScreenBack(r);
  Backend& b = *r.console.backend;
  b.Suspend();
  b.ClearLent("Executing " + name);
}

void TakeScreenBack(Viewer& r) {
  r.console.backend->Resume();
  InitScreen(r);
}

std::vector<std::string> FailureLines(Word result, const std::string& name) {
  if (result == kRunNotFound) return {name + " not found.  Press any key."};
  if (result != kRunNoMemory) return {"Cannot execute " + name + "   Press any key."};
  return {"Not enough memory to run program.", "Consider increasing the availability of",
          "either EMS memory or disk space on current drive.", "Press any key."};
}

void DrawFailure(Viewer& r, const std::vector<std::string>& lines) {
  Console& c = r.console;
  FillRect(c, 1, 1, ScreenCols(r), ScreenRows(r), 7, 0, ' ');
  int row = kMessageRow;
  for (const std::string& line : lines) WriteCentredFgBg(c, 1, ScreenCols(r), row++, 14, 0, line);
}

void ReportFailure(Viewer& r, const std::string& name, Word result) {
  TakeScreenBack(r);
  const std::vector<std::string> lines = FailureLines(result, name);
  DrawFailure(r, lines);
  const DrawScope failure(
      r.console, [&] { DrawFailure(r, lines); }, DrawScope::Covers::Whole);
  WaitKey(r.console);
}

// Over whatever the child left on the last row.
void ShowReturnPrompt(Viewer& r) {
  const int col = CentredColumn(1, ScreenCols(r), kReturnPrompt.size());
  r.console.backend->WriteLent(col, ScreenRows(r), MakeAttr(14, 0), kReturnPrompt);
}

void AwaitReturnKey(Viewer& r) {
  r.console.backend->TakeKeys();
  ReadScreenRows(r);
  ShowReturnPrompt(r);
  // The screen is the child's: nothing of the reader's is drawn under it.
  const DrawScope prompt(
      r.console, [&r] { ShowReturnPrompt(r); }, DrawScope::Covers::Whole);
  WaitKey(r.console);
}

bool SwapReady(Viewer& r, ProgramState& p, const std::string& swapPath) {
  const SwapEntryPoints& e = p.swapEntryPoints;
  if (e.SwapPrepare == nullptr) return false;
  TakeDocumentPages(r, p);
  p.swap.SwapClean = r.doc.large.mapped;
  return e.SwapPrepare(p.swap, ReaderSwapRegion(r, p), swapPath);
}

// The swap file goes even when the reader could not be brought back.
Word RunSwapped(Viewer& r, ProgramState& p, const std::string& path,
                const std::string& parameters) {
  const SwapRunResult run = p.swapEntryPoints.SwapRunChild(p.swap, path, parameters);
  p.swapEntryPoints.SwapRelease(p.swap);
  if (run.exitCode != 0) RequestExit(r, run.exitCode);
  return run.result;
}

// A failure told (its message left standing), else the wait (unless -P)
// and the reader's screen back.
void AfterChild(Viewer& r, const ProgramCommand& command, const std::string& name, Word result) {
  if (result != kRunStarted) return ReportFailure(r, name, result);
  if (!command.noPause) AwaitReturnKey(r);
  if (Stopping(r)) return;
  TakeScreenBack(r);
  ReturnToPage(r);
}

}  // namespace

std::optional<Word> RunProgramLine(Viewer& r, ProgramState& p, std::string_view line) {
  const std::optional<ProgramCommand> command = ParseProgramLine(line);
  if (!command) return std::nullopt;
  LendScreen(r, command->name);
  std::string name = command->name;
  const Word result = RunProgram(r, p, name, command->parameters, command->noSwap);
  if (!Stopping(r)) AfterChild(r, *command, name, result);
  return result;
}

Word RunProgram(Viewer& r, ProgramState& p, std::string& name, const std::string& parameters,
                bool noSwap) {
  const FoundProgram found = FindProgram(Cp437AsUtf8(name), PathVariable());
  if (found.found) name = Utf8AsCp437(found.path);
  // A bare name is never run from the current directory unless PATH says so.
  if (!found.found && !WrittenAsPath(found.path)) return kRunNotFound;
  // The swap file's name is chosen (its folder made) only for a run that may swap.
  if (!noSwap && SwapReady(r, p, ChooseSwapPath(p.run)))
    return RunSwapped(r, p, found.path, parameters);
  return StartChild(found.path, parameters);
}

}  // namespace tome
