// The state of one pass over a source, shared by the line loop and the
// directive handlers.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "builder/markup.h"
#include "builder/parse.h"

namespace tome {

struct ParseContext {
  Manual& manual;
  Diagnostics& errors;
  int line = 0;                               // current source line, 1-based
  SourceChars chars = {};                     // its characters
  std::map<std::string, int> seen = {};       // single-valued directives and their line
  std::optional<ManualSection> pending = {};  // a @section waiting for its first line
  bool untitledSeen = false;
  std::size_t titledSections = 0;  // titled @section lines so far
  int menuScreenLine = 0;          // line of an open @menuscreen, 0 when none
  int lineLimitLine = 0;           // the first line past 16 800, 0 when none
  int firstLiteralLine = 0;        // source line of the first @literal, 0 when none
};

void Refuse(ParseContext& c, int column, std::string message);
void RefuseAll(ParseContext& c, const Faults& faults);  // on the current line

// Handles a directive line (chars[0] == '@', not a comment); valueFrom is
// the index of the value, past the name and one blank.
void HandleDirective(ParseContext& c, const std::u32string& name, std::size_t valueFrom);

bool PageBreakAllowed(Byte b);

// Adds a text or painted line to the document or to the menu screen.
void AddLine(ParseContext& c, ManualLine line);

}  // namespace tome
