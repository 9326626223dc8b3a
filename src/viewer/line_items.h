// Walking a coded line item by item as the page draws it: runs, emphasis
// codes, tabs and characters. A phrase comes out as the characters it stands
// for, so that what a line shows does not depend on how it was coded.
#pragma once

#include <cstddef>
#include <string_view>

#include "viewer/reader.h"

namespace tome {

enum class ItemKind {
  Run,        // a run just read into the decoding state
  Emphasis,   // an emphasis code
  Tab,        // 8 blanks
  Char,       // one character, 0Ch included
  PageBreak,  // the document's page-break character
  Nothing,    // an empty phrase
};

struct LineItem {
  ItemKind kind = ItemKind::Nothing;
  Byte value = 0;  // the code or the character
};

// A place in a line: the next DocText byte and what is left of a phrase.
struct LineCursor {
  std::size_t p = 0;
  std::string_view phrase;
};

bool AtLineEnd(const Reader& r, const LineCursor& c);
// The next item; the cursor must not be at the line end. Classify the line
// first: runs are read for a RunLine.
LineItem NextItem(Reader& r, LineCursor& c);
// Display columns the item takes.
int ItemWidth(const Reader& r, const LineItem& item);

}  // namespace tome
