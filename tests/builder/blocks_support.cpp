// The helpers of blocks_support.h.
#include "blocks_support.h"

#include "builder/build.h"
#include "doc/line_walk.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tome::test {

// Builds small documents in memory, decodes or walks their lines, and runs the real tome-build
// through the shell with its output caught in scratch files. MakeDoc lays the lines end to end,
// each closed by kLineEnd, and notes in the header where each begins. RunTomeBuild relies on
// ScratchDir, Quote and ReadFile, and copies the output into its result before the scratch folder
// goes.
HandDoc MakeDoc(const std::vector<std::string>& lines, bool phraseCoded,
                const std::vector<std::string>& entries) {
  HandDoc d;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The start is taken before the line is appended: for "ab" and "c" the starts are 0 and 3, the
    // line end counting as one byte.
    d.header->LineStart[i].set(static_cast<Word>(d.text.size()));
    d.text.insert(d.text.end(), lines[i].begin(), lines[i].end());
    d.text.push_back(kLineEnd);
  }
  d.header->LineCount.set(static_cast<Word>(lines.size()));
  d.header->PhraseCoded = phraseCoded ? 1 : 0;
  d.header->PageBreakChar = 0x1E;
  for (std::size_t k = 0; k < entries.size(); ++k) d.phrases.entries[k].assign(entries[k]);
  return d;
}

std::string LineText(HandDoc& d, Word line, bool keepControls) {
  // A fresh state for each call keeps anything decoded in an earlier line from affecting this one.
  DecodeState s;
  std::string text;
  GetLine(d.doc(), s, line, text, keepControls);
  return text;
}

bool ShowsRightMarker(const Document& d, Word line) {
  LineWalk w = WalkLine(d, line, 0x07);
  for (LineItem item; NextItem(w, item);) {
    const bool shows = item.kind == ItemKind::Char && item.ch != ' ' && item.ch != kFormFeed;
    // Columns count from 0 here, so item.col 80 is the 81st column, the first one off the screen.
    if (shows && item.col >= kScreenCols) return true;
  }
  return false;
}

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tome-test-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so the path is taken from pattern only after
  // the call.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path = pattern;
}

ScratchDir::~ScratchDir() {
  std::filesystem::remove_all(path);
}

// The order is whatever the file system gives; sort before comparing with a fixed list.
std::vector<std::string> ScratchDir::Names() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(path))
    names.push_back(e.path().filename().string());
  return names;
}

namespace {

std::string Quote(const std::string& s) {
  std::string q = "'";
  // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
  // opens them again: it's becomes 'it'\''s'.
  for (char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return q + "'";
}

}  // namespace

RunResult RunTomeBuild(const std::vector<std::string>& args, const std::string& env,
                       const std::string& stdoutTo) {
  ScratchDir capture;
  std::string cmd = env + " " + Quote(std::string(TOME_BINARY_DIR) + "/tome-build");
  for (const std::string& a : args) cmd.append(" ").append(Quote(a));
  // Unlike the arguments, env and stdoutTo go in unquoted, since the shell must act on them as an
  // assignment and a redirection.
  cmd.append(" ").append(stdoutTo.empty() ? ">" + Quote(capture.File("out")) : stdoutTo);
  cmd.append(" 2>").append(Quote(capture.File("err")));
  RunResult r;
  int raw = std::system(cmd.c_str());
  // A status of -1 means that there was no normal exit, which no real exit code can be mistaken
  // for.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  // If stdoutTo sent the output elsewhere, this file was never made and ReadFile gives an empty
  // string.
  r.out = ReadFile(capture.File("out"));
  r.err = ReadFile(capture.File("err"));
  return r;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> v;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t lf = text.find('\n', from);
    // The line feed is left out and skipped, so "a\n\nb\n" gives "a", "" and "b", with no empty
    // line after the last.
    v.push_back(text.substr(from, lf - from));
    from = lf + 1;
  }
  return v;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // The temporary stream is closed at the end of the statement, so the file is complete, and can
  // be run, once this returns.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string FixturePath(const std::string& name) {
  return std::string(TOME_SOURCE_DIR) + "/tests/builder/fixtures/" + name;
}

std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(std::string(TOME_SOURCE_DIR) +
                                                           "/tests/builder/fixtures"))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Told(const Diagnostics& d) {
  std::string s;
  for (const Diagnostic& x : d) s += FormatDiagnostic("t.md", x) + "\n";
  return s;
}

}  // namespace tome::test
