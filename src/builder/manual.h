// A manual as the source describes it, before it is coded: the header
// settings, the document lines and the section starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "doc/document.h"

namespace tome {

// One document line. An ordinary line holds the bytes GetLine gives back with
// emphasis codes kept, save that a tab reaching past column 80 stays one 09h
// (NormaliseTabs, once the file is read); a painted line holds its cells,
// and so does a @literal line, whose cells take the normal colour.
struct ManualLine {
  bool painted = false;  // a run-coded line: @paint or @literal
  bool literal = false;  // runs without attributes
  std::string bytes;
  std::vector<Cell> cells;
  int sourceLine = 0;
};

struct ManualSection {
  std::size_t firstLine = 0;  // 0-based index into Manual::lines
  bool titled = false;
  std::string title;
  int sourceLine = 0;
};

constexpr Byte kDefaultColours[5] = {0x70, 0x07, 0x0E, 0x0A, 0x0F};
constexpr Byte kDefaultMenuColours[2] = {0x1F, 0x70};
constexpr Byte kDefaultPageBreak = 0x1E;

struct Manual {
  std::string title;
  Byte margin = 0;
  Byte scheme = 0;
  Byte colours[5] = {kDefaultColours[0], kDefaultColours[1], kDefaultColours[2], kDefaultColours[3],
                     kDefaultColours[4]};
  Byte menuColours[2] = {kDefaultMenuColours[0], kDefaultMenuColours[1]};
  Byte menuStyle = 1;
  std::vector<std::string> headings;
  std::vector<std::string> infos;
  OutputPermission output = OutputPermission::File;
  Word maxBlockLines = 0;
  Byte pageBreak = kDefaultPageBreak;
  std::vector<ManualLine> lines;
  std::size_t linesPastLimit = 0;  // lines beyond the 99 999 the format holds: counted, not kept
  bool hasMenuScreen = false;
  std::vector<ManualLine> menuLines;
  std::vector<ManualSection> sections;
  std::size_t mappedChars = 0;  // characters outside code page 437 given their nearest form
};

// A refusal: the source line (1-based), the column when it matters (0 when
// not) and the message.
struct Diagnostic {
  int line = 0;
  int column = 0;
  std::string message;
};

// The refusals of a run in source order: the first kKept kept, the rest only
// counted, so that a source of a million faulty lines costs no more memory
// and prints no more than a screenful.
class Diagnostics {
 public:
  static constexpr std::size_t kKept = 100;
  void push_back(Diagnostic d) {
    if (kept_.size() < kKept) return kept_.push_back(std::move(d));
    ++unshown_;
  }
  bool empty() const { return kept_.empty(); }
  std::size_t size() const { return kept_.size(); }
  std::size_t unshown() const { return unshown_; }  // past the kept ones
  void add_unshown(std::size_t n) { unshown_ += n; }
  const Diagnostic& operator[](std::size_t i) const { return kept_[i]; }
  const Diagnostic& back() const { return kept_.back(); }
  auto begin() const { return kept_.begin(); }
  auto end() const { return kept_.end(); }

 private:
  std::vector<Diagnostic> kept_;
  std::size_t unshown_ = 0;
};

}  // namespace tome
