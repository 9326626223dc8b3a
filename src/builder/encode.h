// Coding a whole manual: the phrase table, then every line as compactly as
// that table allows, each coding a function of the line's decoded content.
#pragma once

#include <string>
#include <vector>

#include "builder/manual.h"
#include "builder/phrase_match.h"

namespace tome {

struct CodedManual {
  std::vector<std::string> phrases;  // 128 entries, longest first
  bool phraseCoded = true;
  std::vector<std::string> lines;  // document lines, then menu-screen lines; each ends in 0Dh
};

CodedManual EncodeManual(const Manual& m);

// The pieces, for the tests.
struct LineCoding {
  Byte margin = 0;
  Byte pageBreak = 0x1E;
  const PhraseMatcher* phrases = nullptr;  // null: the document is not phrase coded
};
std::string EncodeOrdinaryLine(const std::string& text, const LineCoding& how);
// Runs with attributes, or without them (the cells' attributes unused).
std::string EncodeRunLine(const std::vector<Cell>& cells, bool withAttrs = true);

}  // namespace tome
