// A walk over one coded line, item by item, each with the display column it
// starts at: what the page draws, what GetLine gives, what the dump writes
// and where a search hit stands on the screen all come from this one walk.
// A phrase comes out as the characters it stands for, so that what a line
// shows does not depend on how it was coded.
#pragma once

#include <cstddef>
#include <string_view>

#include "doc/document.h"

namespace tome {

enum class ItemKind : Byte {
  Prefix,     // a byte of "-C-" or of a program tag: part of the text, never shown
  Char,       // one character (0Ch included), or one character of a phrase
  Tab,        // kTabWidth blanks
  Emphasis,   // an emphasis code
  PageBreak,  // the document's page-break character: no column on screen
  Run,        // count copies of a character in an attribute
};

struct LineItem {
  ItemKind kind = ItemKind::Char;
  Byte ch = 0;    // the character, the code, or the run's character
  Byte attr = 0;  // Run: its attribute
  int width = 0;  // display columns it takes
  int col = 0;    // display column it starts at: LeftMargin-based for ordinary lines, 0 for runs
};

// Where a walk stands in its line.
struct LineWalk {
  const Document* doc = nullptr;
  std::size_t p = 0;           // next DocText byte
  std::string_view phrase;     // what is left of the phrase being walked
  std::size_t prefixLeft = 0;  // bytes of the hidden prefix still to come
  DecodeState s;               // the line's kind; the run last read
  int col = 0;                 // display column of the next item
  Byte normalAttr = 0;         // attribute of runs without one
};

// A walk of line `line` from its first item; runs without attributes take
// normalAttr. The caller decides whether the line exists (LineCount).
LineWalk WalkLine(const Document& d, LineNo line, Byte normalAttr);
// The next item; false at the line's end.
bool NextItem(LineWalk& w, LineItem& item);

// The characters an item adds to the line's text (as GetLine gives it).
std::size_t TextLength(const LineItem& item, bool keepControls);

// Display columns [from, to) of a line; empty when from == to.
struct ColumnSpan {
  int from = 0, to = 0;
};
// Where the page shows `count` characters of the line's text (GetLine
// without controls) from index `first` (0-based): the columns of those it
// shows, none for a hidden prefix or a page-break byte.
ColumnSpan TextColumns(const Document& d, LineNo line, std::size_t first, std::size_t count);

}  // namespace tome
