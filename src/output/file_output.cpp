// The T command: the range, the file name, the question on a file that
// exists, and the lines written through a 1024-byte buffer, with Esc and
// write failures met between lines.
#include <optional>
#include <string>

#include "output/dialogs.h"
#include "output/output.h"
#include "output/range.h"
#include "output/text_lines.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/signals.h"
#include "viewer/bars.h"
#include "viewer/page.h"

namespace tome {

namespace {

constexpr std::size_t kBufferSize = 1024;
constexpr std::size_t kFileNameCapacity = 80;
constexpr std::string_view kLineEnd = "\r\n";

enum class Opening { New, Append, Overwrite, Cancelled, Stopped };

// The file being written.
struct OutFile {
  std::string name;  // as typed
  FileHandle file;
  std::string buffer;  // at most kBufferSize bytes not yet written
  Status status;       // the first failure; nothing is written after it
  bool appended = false;
  AppendPoint start;  // where an append began
};

void Flush(OutFile& f) {
  if (f.status.ok()) f.status = WriteAllUnlessStopped(f.file.fd(), f.buffer);
  f.buffer.clear();
}

// The bytes one at a time, as a text file's buffer takes them; false once
// a write has failed.
bool Put(OutFile& f, std::string_view bytes) {
  for (char b : bytes) {
    if (!f.status.ok()) break;
    f.buffer += b;
    if (f.buffer.size() == kBufferSize) Flush(f);
  }
  return f.status.ok();
}

// The last buffered text reaching the disk is part of writing the file;
// after a failed write the file stays open for Discard.
Status Finish(OutFile& f) {
  Flush(f);
  return f.status.ok() ? CloseFile(f.file) : f.status;
}

// After Esc or a stop: an appended file is given back as it was; a file
// written anew goes, but only a regular one: a device, a FIFO or a link
// the name stood for stays.
void Discard(OutFile& f) {
  if (f.appended) UndoAppend(f.file.fd(), f.start);
  if (!f.appended) RemoveIfOpenFile(f.name, f.file.fd());
  CloseFile(f.file);
}

std::optional<std::string> AskFileName(Viewer& r, FileSettings& file) {
  const TextAnswer a = AskText(r, "Filename to send to: ", file.LastFileName);
  if (a.ended.stops()) return std::nullopt;
  file.LastFileName = a.text.substr(0, kFileNameCapacity);
  if (!Cancelled(a)) return WithHomeFolder(file.LastFileName);
  return std::nullopt;  // AskText has drawn the bar again
}

// AskText has drawn the bar again for the question.
Opening AskExistingFile(Viewer& r, FileSettings& file) {
  const Key k = AskLetter(r, {" File already exists, <A>ppend or <O>verwrite ? (or Esc) ",
                              file.FileExistsChoice, "AO\x1b"});
  if (k.stops()) return Opening::Stopped;
  RestoreInstructionBar(r);
  if (k.code == key::kEsc) return Opening::Cancelled;
  file.FileExistsChoice = k.code;
  return k.code == 'A' ? Opening::Append : Opening::Overwrite;
}

Opening HowToOpen(Viewer& r, FileSettings& file, const std::string& name) {
  return FileExists(name) ? AskExistingFile(r, file) : Opening::New;
}

Status Open(OutFile& f, Opening how) {
  f.appended = how == Opening::Append;
  Opened o = OpenFile(f.name, f.appended ? OpenMode::Extend : OpenMode::Write);
  f.file = std::move(o.file);
  if (!o.status.ok() || !f.appended) return o.status;
  return CutAtEndOfFileMark(f.file.fd(), f.start);
}

enum class Written { Done, Failed, Abandoned, Stopped };

void ShowSending(Viewer& r, const std::string& name) {
  WriteAt(r.console, 1, ScreenRows(r), r.colours.PromptAttr,
          " . . . sending text to " + UpperString(name) + " ");
}

// Esc (not an extended key of its code) between lines; other keys dropped.
Written PollWriteKey(Viewer& r, const OutFile& f) {
  const std::optional<Key> key = TypedKey(r, [&] { ShowSending(r, f.name); });
  if (!key) return Written::Done;
  if (key->stops()) return Written::Stopped;
  return *key == Plain(key::kEsc) ? Written::Abandoned : Written::Done;
}

enum class LineOut { Skipped, Written, Failed };

LineOut PutLine(const Viewer& r, OutFile& f, LineNo line) {
  std::string text;
  if (!FileLineText(r, line, text)) return LineOut::Skipped;
  Put(f, text);
  return Put(f, kLineEnd) ? LineOut::Written : LineOut::Failed;
}

// The keyboard is looked at only after a line written: a key typed ahead
// over lines that are left out stays for the main loop.
Written WriteLines(Viewer& r, const OutputRange& range, OutFile& f) {
  if (!Put(f, kLineEnd) || !Put(f, kLineEnd)) return Written::Failed;
  for (unsigned line = range.OutFirst; line <= range.OutLast; ++line) {
    const LineOut out = PutLine(r, f, static_cast<LineNo>(line));
    if (out == LineOut::Skipped) continue;
    if (const Written w = PollWriteKey(r, f); w != Written::Done) return w;
    if (out == LineOut::Failed) return Written::Failed;
  }
  if (Finish(f).ok()) return Written::Done;
  return StopRequestPending() ? Written::Stopped : Written::Failed;
}

void EndWriting(Viewer& r, OutFile& f, Written w) {
  if (w == Written::Abandoned || w == Written::Stopped) Discard(f);
  if (w == Written::Failed) {
    if (f.file.open()) CloseFile(f.file);
    ShowMessage(r, "File write error");  // which draws the bar again
    return;
  }
  if (w == Written::Stopped) return;
  RestoreInstructionBar(r);
  if (w == Written::Abandoned) ForgetFound(r);
}

}  // namespace

void SendToFile(Viewer& r, OutputState& o) {
  if (!ChooseOutputRange(r, o.range)) return;
  const std::optional<std::string> name = AskFileName(r, o.file);
  if (!name) return;
  const Opening how = HowToOpen(r, o.file, *name);
  if (how == Opening::Cancelled || how == Opening::Stopped) return;
  OutFile f;
  f.name = *name;
  if (!Open(f, how).ok()) {
    ShowMessage(r, "Cannot create " + *name);
    return;
  }
  ShowSending(r, *name);
  EndWriting(r, f, WriteLines(r, o.range, f));
}

}  // namespace tome
