// tome-build SOURCE -o OUTPUT, --view SOURCE, --check SOURCE, --dump
// EXECUTABLE, --source MARKDOWN, --help, --version.
#include "builder/cli.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "builder/build.h"
#include "builder/cp437.h"
#include "builder/dump.h"
#include "builder/files.h"
#include "builder/input.h"
#include "builder/slot_file.h"
#include "platform/memory_file.h"

namespace tome {

namespace {

// Exit codes: 1 when the work is refused or fails, 2 when the command line cannot be understood.
constexpr int kRefused = 1, kUsage = 2;

constexpr const char* kUsageText =
    "usage: tome-build SOURCE -o OUTPUT   build a reader that carries the manual SOURCE\n"
    "       tome-build --view SOURCE      read SOURCE in such a reader now, writing no file\n"
    "       tome-build --check SOURCE     validate SOURCE and print its figures\n"
    "       tome-build --dump EXECUTABLE  print the source of the manual a reader carries\n"
    "       tome-build --source MARKDOWN  print the source made from a Markdown file\n"
    "       tome-build --help | --version\n"
    "A SOURCE named *.md or *.markdown, or given with --markdown, is read as Markdown;\n"
    "one named *.1 to *.9 or *.man (or those .gz, *.3pm.gz too), or given with --man,\n"
    "as a man page; with --strict a character that code page 437 cannot show is an\n"
    "error, rather than '?' or Latin letters.\n"
    "A SOURCE of - is standard input: MANPAGER='tome-build --view --man -' man ls\n";

struct Request {
  std::string mode;  // "build", "view", "check", "dump", "source", "help", "version"
  std::string input, output;
  std::string format;  // the input format an option chose, "" for none
  bool strict = false;
  bool warn = true;               // what a conversion changed is told
  mutable std::size_t shown = 0;  // messages printed so far, all kinds together
};

// The modes that read one source; it may stand anywhere among the options
// (--check --man - as well as --man --check -).
bool IsSourceMode(const std::string& a) {
  return a == "--view" || a == "--check" || a == "--dump" || a == "--source";
}

bool ParseArgs(const std::vector<std::string>& args, Request& r) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-o") {
      if (i + 1 == args.size()) return false;
      r.output = args[++i];
    } else if (IsInputFormatOption(a)) {
      r.format = a.substr(2);
    } else if (a == "--strict") {
      r.strict = true;
    } else if (IsSourceMode(a)) {
      if (!r.mode.empty()) return false;
      r.mode = a.substr(2);
    } else if (a == "--help" || a == "-h" || a == "--version") {
      r.mode = a == "-h" ? "help" : a.substr(2);
    } else if (a.size() > 1 && a[0] == '-') {
      return false;
    } else if (r.input.empty()) {
      r.input = a;
    } else {
      return false;
    }
  }
  if (r.mode.empty()) r.mode = "build";
  if (r.mode == "build") return !r.input.empty() && !r.output.empty();
  if (r.mode == "help" || r.mode == "version") return r.output.empty();
  return !r.input.empty() && r.output.empty();
}

// Returns the exit code, so that a caller can report and leave in one statement.
int Fail(std::ostream& err, const std::string& message) {
  err << "tome-build: " << EscapeControls(message) << "\n";
  return kRefused;
}

const InputFormat* InputFormatOf(const Request& q) {
  return FindInputFormat(q.format, q.input);
}

// One cap for everything a command prints, whatever the kind.
void Print(const Request& q, const Diagnostics& d, std::string_view kind, std::ostream& err) {
  const std::size_t room = Diagnostics::kKept - std::min(q.shown, Diagnostics::kKept);
  err << FormatDiagnostics(q.input, d, kind, room);
  q.shown += std::min(room, d.size());
}

// A program or an image read as a source would give a page of "invalid
// UTF-8"; no source holds a NUL byte.
bool NotASource(const Request& q, std::string_view text, std::ostream& err) {
  if (text.find('\0') == std::string_view::npos || text.starts_with("\x1f\x8b")) return false;
  const bool program = text.starts_with("\177ELF");
  Fail(err, q.input + (program ? " is a program, not a source; --dump prints the source a reader "
                                 "carries"
                               : " is not a source: it holds NUL bytes"));
  return true;
}

// What a conversion changed is told in every mode.
BuildResult FromInput(const Request& q, const InputFormat& f, std::string_view text,
                      std::ostream& err) {
  ConvertedBuild b = BuildConverted(f.convert(text, {q.input, q.strict}));
  if (q.warn) Print(q, b.warnings, "warnings", err);
  return std::move(b.build);
}

BuildResult FromText(const Request& q, std::string_view text, std::ostream& err) {
  const InputFormat* f = InputFormatOf(q);
  return f != nullptr ? FromInput(q, *f, text, err) : BuildManual(text);
}

// "-" is standard input, as when man's output is piped in.
bool ReadSource(const Request& q, std::string& text, std::string& error) {
  if (q.input != "-") return ReadWholeFile(q.input, kMaxSourceBytes, text, error);
  text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  if (text.size() <= kMaxSourceBytes) return true;
  error = "standard input is too long for a source";
  return false;
}

// Reads and builds the source; prints its refusals. Null when unreadable.
std::unique_ptr<BuildResult> Build(const Request& q, std::ostream& err) {
  std::string text, error;
  if (!ReadSource(q, text, error)) return Fail(err, error), nullptr;
  if (NotASource(q, text, err)) return nullptr;
  auto r = std::make_unique<BuildResult>(FromText(q, text, err));
  Print(q, r->errors, "errors", err);
  return r;
}

int Check(const Request& q, std::ostream& out, std::ostream& err) {
  std::unique_ptr<BuildResult> r = Build(q, err);
  if (!r) return kRefused;
  Print(q, r->warnings, "warnings", err);
  out << FormatFigures(r->figures);
  return r->errors.empty() ? 0 : kRefused;
}

// An output that is a file the build reads would destroy it.
std::string Clash(const std::string& output, const std::string& source,
                  const std::string& runtime) {
  if (SameFile(output, source)) return output + " is the source; choose another output";
  if (SameFile(output, runtime))
    return output + " is the reader runtime that tome-build copies; choose another output";
  return "";
}

struct Image {
  std::string runtime, bytes;
};

// The runtime with the manual in its slot: what -o writes and --view runs.
// Null, its refusals printed, when the source does not build.
std::unique_ptr<Image> BuildImage(const Request& q, std::ostream& err) {
  std::unique_ptr<BuildResult> r = Build(q, err);
  if (!r || !r->errors.empty()) return nullptr;
  auto image = std::make_unique<Image>();
  std::string error;
  if (!FindRuntime(image->runtime, error) ||
      !ReadWholeFile(image->runtime, kMaxExecutableBytes, image->bytes, error))
    return Fail(err, error), nullptr;
  if (!FillSlot(image->bytes, r->blocks, error))
    return Fail(err, image->runtime + ": " + error), nullptr;
  return image;
}

int Make(const Request& q, std::ostream& err) {
  std::unique_ptr<Image> image = BuildImage(q, err);
  if (!image) return kRefused;
  if (std::string clash = Clash(q.output, q.input, image->runtime); !clash.empty())
    return Fail(err, clash);
  std::string error;
  if (!WriteExecutable(q.output, image->bytes, error)) return Fail(err, error);
  return 0;
}

constexpr std::size_t kMaxViewName = 64;  // memfd_create takes up to 249 bytes

// What the reader is called: the file's name without its suffixes ("ls"
// for ls.1.gz), "tome" for standard input.
std::string ViewName(const std::string& input) {
  std::string name = input.substr(input.find_last_of('/') + 1);
  name = name.substr(0, name.find('.'));
  return input == "-" || name.empty() ? "tome" : name.substr(0, kMaxViewName);
}

// The image runs from memory in this process's place, so that its exit
// status is the reader's and nothing is left on a disk. Warnings on the
// terminal the reader is about to take would garble its screen: they are
// left out then, and told when either stream goes elsewhere.
int View(Request q, std::ostream& err) {
  q.warn = isatty(STDOUT_FILENO) == 0 || isatty(STDERR_FILENO) == 0;
  std::unique_ptr<Image> image = BuildImage(q, err);
  if (!image) return kRefused;
  const std::string name = ViewName(q.input);
  Opened file = MemoryFile(name, image->bytes);
  image.reset();
  const Status ran = file.status.ok() ? ExecFile(file.file.fd(), {name}) : file.status;
  return Fail(err, "cannot run the reader: " + Describe(ran));
}

// The way back from Make: executable, slot, blocks, source. Nothing reaches out until the whole
// source is made, so a failure prints no part of one.
int Dump(const Request& q, std::ostream& out, std::ostream& err) {
  std::string image, error;
  DocBlocks b;
  if (!ReadWholeFile(q.input, kMaxExecutableBytes, image, error)) return Fail(err, error);
  if (!ReadSlot(image, b, error)) return Fail(err, q.input + ": " + error);
  std::string source;
  if (!DumpSource(b, source, error)) return Fail(err, q.input + ": " + error);
  out << source;
  return 0;
}

// The source a file of another format becomes, for an author to tune by
// hand.
int Source(const Request& q, std::ostream& out, std::ostream& err) {
  const InputFormat* f = InputFormatOf(q);
  if (f == nullptr) return Fail(err, NoInputFormat(q.input));
  std::string text, error;
  if (!ReadSource(q, text, error)) return Fail(err, error);
  if (NotASource(q, text, err)) return kRefused;
  ConvertedSource s = f->convert(text, {q.input, q.strict});
  Print(q, s.warnings, "warnings", err);
  Print(q, s.errors, "errors", err);
  if (!s.errors.empty()) return kRefused;
  out << s.text;
  return 0;
}

int Run(const Request& q, std::ostream& out, std::ostream& err) {
  if (q.mode == "help") return out << kUsageText, 0;
  if (q.mode == "version") return out << "tome-build " << TOME_VERSION << "\n", 0;
  if (q.mode == "check") return Check(q, out, err);
  if (q.mode == "dump") return Dump(q, out, err);
  if (q.mode == "source") return Source(q, out, err);
  if (q.mode == "view") return View(q, err);
  return Make(q, err);
}

// What was printed must have arrived: a dump cut short by a full disk would
// pass for a whole source.
bool Delivered(std::ostream& out, std::ostream& err) {
  // Cleared first, so that an error left by an earlier call is not given as the reason.
  errno = 0;
  // A stream keeps its failed state, so this also catches a write that went wrong before the
  // flush.
  if (out.flush()) return true;
  std::string reason = errno != 0 ? std::string(": ") + std::strerror(errno) : "";
  err << "tome-build: cannot write to standard output" << reason << "\n";
  return false;
}

}  // namespace

// The program name is skipped, so argc must be at least 1.
int RunBuilder(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Request q;
  if (!ParseArgs(std::vector<std::string>(argv + 1, argv + argc), q)) {
    err << kUsageText;
    return kUsage;
  }
  int status = Run(q, out, err);
  // The flush is tried whatever the status was, and its failure turns a 0 into 1.
  return Delivered(out, err) ? status : kRefused;
}

}  // namespace tome
