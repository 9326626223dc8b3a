// tome-build SOURCE -o OUTPUT, --check SOURCE, --dump EXECUTABLE, --source
// MARKDOWN, --help, --version.
#include "builder/cli.h"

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

namespace tome {

namespace {

constexpr int kRefused = 1, kUsage = 2;

constexpr const char* kUsageText =
    "usage: tome-build SOURCE -o OUTPUT   build a reader that carries the manual SOURCE\n"
    "       tome-build --check SOURCE     validate SOURCE and print its figures\n"
    "       tome-build --dump EXECUTABLE  print the source of the manual a reader carries\n"
    "       tome-build --source MARKDOWN  print the source made from a Markdown file\n"
    "       tome-build --help | --version\n"
    "A SOURCE named *.md or *.markdown, or given with --markdown, is read as Markdown;\n"
    "with --strict a character that code page 437 cannot show is an error, rather\n"
    "than '?' or Latin letters.\n";

struct Request {
  std::string mode;  // "build", "check", "dump", "source", "help", "version"
  std::string input, output;
  std::string format;  // the input format an option chose, "" for none
  bool strict = false;
  mutable std::size_t shown = 0;  // messages printed so far, all kinds together
};

bool TakesValue(const std::string& a) {
  return a == "-o" || a == "--check" || a == "--dump" || a == "--source";
}

bool ParseArgs(const std::vector<std::string>& args, Request& r) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (TakesValue(a) && i + 1 == args.size()) return false;
    if (a == "-o") {
      r.output = args[++i];
    } else if (IsInputFormatOption(a)) {
      r.format = a.substr(2);
    } else if (a == "--strict") {
      r.strict = true;
    } else if (TakesValue(a)) {
      if (!r.mode.empty() || !r.input.empty()) return false;
      r.mode = a.substr(2);
      r.input = args[++i];
    } else if (a == "--help" || a == "--version") {
      r.mode = a.substr(2);
    } else if (a.size() > 1 && a[0] == '-') {
      return false;
    } else if (r.input.empty()) {
      r.input = a;
    } else {
      return false;
    }
  }
  if (r.mode.empty()) r.mode = "build";
  bool build = r.mode == "build";
  return build ? !r.input.empty() && !r.output.empty() : r.output.empty();
}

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
  Print(q, b.warnings, "warnings", err);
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

int Make(const Request& q, std::ostream& err) {
  std::unique_ptr<BuildResult> r = Build(q, err);
  if (!r) return kRefused;
  if (!r->errors.empty()) return kRefused;
  std::string runtime, image, error;
  if (!FindRuntime(runtime, error) || !ReadWholeFile(runtime, kMaxExecutableBytes, image, error))
    return Fail(err, error);
  if (!FillSlot(image, r->blocks, error)) return Fail(err, runtime + ": " + error);
  if (std::string clash = Clash(q.output, q.input, runtime); !clash.empty())
    return Fail(err, clash);
  if (!WriteExecutable(q.output, image, error)) return Fail(err, error);
  return 0;
}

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
  return Make(q, err);
}

// What was printed must have arrived: a dump cut short by a full disk would
// pass for a whole source.
bool Delivered(std::ostream& out, std::ostream& err) {
  errno = 0;
  if (out.flush()) return true;
  std::string reason = errno != 0 ? std::string(": ") + std::strerror(errno) : "";
  err << "tome-build: cannot write to standard output" << reason << "\n";
  return false;
}

}  // namespace

int RunBuilder(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Request q;
  if (!ParseArgs(std::vector<std::string>(argv + 1, argv + argc), q)) {
    err << kUsageText;
    return kUsage;
  }
  int status = Run(q, out, err);
  return Delivered(out, err) ? status : kRefused;
}

}  // namespace tome
