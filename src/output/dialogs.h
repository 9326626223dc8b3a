// The questions of the output commands on the instruction bar: a line of
// text, one letter out of a few, yes or no. Each redraws the bars and the
// page and shows itself again after a resize; a stop (Key::Stop) ends it at
// once, touching nothing, and its caller returns too.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "viewer/reader.h"

namespace tome {

// A key typed while a long operation runs, if one is waiting; meanwhile the
// operation's own bar (`show`) is a scope over the page, which a resize
// draws again.
std::optional<Key> TypedKey(Viewer& r, const std::function<void()>& show);

struct TextAnswer {
  std::string text;  // the field's text; the offered text after Esc
  Key ended;         // the key that ended the field, or Key::Stop
};

// A one-line answer in a field of 37 characters after " " + label; `ended`
// says whether Enter (or Up, Down) took it or Esc left it.
TextAnswer AskText(Viewer& r, std::string_view label, std::string_view initial);
// Esc left the field (the text is the offered one).
inline bool Cancelled(const TextAnswer& a) {
  return a.ended == Plain(key::kEsc);
}

// A question answered by one letter.
struct LetterQuestion {
  std::string text;       // from column 1 of the bar, up to the offered letter
  Byte offered = 0;       // the letter shown after it, which Enter takes
  std::string_view keys;  // the letters (upper case) and kEsc, if Esc cancels, it takes
  bool clearBar = false;  // the bar is blank behind it, not the instruction bar
};

// Asks until one of its keys comes: that letter (the offered one for Enter),
// Plain(kEsc), or Key::Stop. Leaves the cursor off and CurrentAttr normal.
Key AskLetter(Viewer& r, const LetterQuestion& q);

// " label ? (Y/N) " offering `answer`, which Y and N set; Esc does nothing
// here. Gives the key that ended it (Key::Stop for a stop).
Key AskYesNo(Viewer& r, std::string_view label, bool& answer);

// The bar row blank in NormalAttr.
void ClearBar(Viewer& r);

}  // namespace tome
