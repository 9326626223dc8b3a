// The 19 colour schemes, the start-up choice (document, display, argument)
// and Alt-C.
#pragma once

#include <string>
#include <vector>

#include "viewer/reader.h"

namespace tome {

constexpr int kLastScheme = 18;

// The command line's say on the scheme.
struct SchemeArgument {
  bool given = false;  // exactly one argument was given
  bool valid = false;  // it reads as a number 0..18
  int number = 0;
};

SchemeArgument ReadSchemeArgument(const std::vector<std::string>& args);
// The message a wrong argument earns, line ends included.
std::string SchemeArgumentMessage();

// Sets the five scheme attributes from scheme n (above 18 reads as 18).
void ApplyScheme(Viewer& r, int n);
// The start-up choice; false when the argument is wrong.
bool ChooseScheme(Viewer& r);
void SetPromptAttr(Viewer& r);
constexpr Byte BackgroundOf(Byte attr) {
  return attr >> 4;
}
// Light grey on black when the block would not stand out from the text.
void AdjustMarkAttr(Viewer& r);
// The next scheme in turn (Alt-C).
void NextScheme(Viewer& r);

}  // namespace tome
