// Helpers of the builder tests: hand-made document blocks, the programs of
// the build folder, scratch folders, and converted sources read back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "builder/manual.h"
#include "doc/document.h"

namespace tome::test {

// A document made from coded lines (each without its 0Dh, which is added)
// and phrase entries; the text is an exactly sized heap block, so that the
// sanitizers see any read past its end.
struct HandDoc {
  std::unique_ptr<DocHeader> header = std::make_unique<DocHeader>();
  PhraseTable phrases{};
  std::vector<Byte> text;
  Document doc() { return {header.get(), text.data(), text.size(), &phrases}; }
};

HandDoc MakeDoc(const std::vector<std::string>& lines, bool phraseCoded = true,
                const std::vector<std::string>& entries = {});

// The text of line `line` as GetLine gives it.
std::string LineText(HandDoc& d, Word line, bool keepControls = true);

// Whether the page shows the right marker on an ordinary line at no
// horizontal offset: a character other than a blank lies beyond column 80.
bool ShowsRightMarker(const Document& d, Word line);

// A fresh folder under the system's temporary folder, removed with the object.
struct ScratchDir {
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string path;
  std::string File(const std::string& name) const { return path + "/" + name; }
  std::vector<std::string> Names() const;  // what the folder holds now
};

struct RunResult {
  int status = -1;
  std::string out, err;
};

// Runs tome-build of the build folder with the arguments; env is put in
// front (e.g. "TOME_RUNTIME=x"). Standard output is captured, or goes where
// stdoutTo sends it (e.g. ">/dev/full", ">&-").
RunResult RunTomeBuild(const std::vector<std::string>& args, const std::string& env = "",
                       const std::string& stdoutTo = "");

std::string ReadFile(const std::string& path);
// The lines of a text, each without its line end.
std::vector<std::string> SplitLines(const std::string& text);
void WriteFile(const std::string& path, const std::string& bytes);
std::string FixturePath(const std::string& name);
std::vector<std::string> FixtureNames();

// Diagnostics as tome-build tells them of t.md, a line each.
std::string Told(const Diagnostics& d);

}  // namespace tome::test
