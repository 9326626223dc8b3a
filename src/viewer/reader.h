// The viewer's state: the console, the document and what every layer above
// the viewer shares. The app's Reader (app/reader.h) adds each higher
// layer's own state to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "doc/document.h"

namespace tome {

// The characters the last search found: display columns [from, to) of
// `line`, highlighted until the page is drawn afresh; line 0 when none.
struct FoundSpan {
  LineNo line = 0;
  int from = 0, to = 0;
};

// Where the page stands in the document, the marked block and the bookmark.
struct ViewState {
  LineNo TopLine = 1;          // line on the first text row (screen row 2)
  Byte HScroll = 0;            // columns of each line passed over at the left, 0..193
  bool BlockMarked = false;    // a marked block exists and is highlighted
  bool MarkingActive = false;  // the block's moving end follows the last line on screen
  LineNo BlockAnchor = 0;      // line at which marking began
  LineNo BlockStart = 0;       // first line of the block
  LineNo BlockEnd = 0;         // last line of the block
  LineNo BookmarkTopLine = 0;  // 0: no bookmark set
  Word BookmarkHScroll = 0;    // HScroll at the bookmark
  Word SectionIndex = 0;       // section found by the last CurrentSectionFirst
  FoundSpan Found{};           // the search's highlight on the page
};

// The line on screen row 2 + k is TopOffset + 1 + k.
constexpr LineNo TopOffset(const ViewState& v) {
  return static_cast<LineNo>(v.TopLine - 1);
}

// What the reader makes of the document's settings for this run; the header
// itself stays as it was built.
struct DocSettings {
  Byte SchemeNumber = 0;       // colour scheme in force; Alt-C moves it on
  Byte MenuStyle = 1;          // the section menu's style; one out of range falls back to 1
  Byte SectionTitleWidth = 0;  // length of every section title once padded
  PString<40> SectionTitles[kMaxTitledSections];  // trimmed, then padded to SectionTitleWidth
};

// The attributes the page and the bars are drawn in.
struct ColourState {
  Byte NormalAttr = 0x07;     // text, blank rows, the margin
  Byte BoldAttr = 0x0E;       // after the bold-on code
  Byte ItalicAttr = 0x0A;     // after the italic-on code
  Byte UnderlineAttr = 0x0F;  // after the underline-on code
  Byte BarAttr = 0x70;        // title bar and instruction bar
  Byte PromptAttr = 0x1F;     // questions and messages on the instruction bar
  Byte MarkAttr = 0x70;       // every character of a line inside the marked block
  Byte FoundAttr = 0x30;      // the characters a search found
};

// What start-up finds.
struct StartupState {
  Byte SavedAttr = 0x07;       // console attribute found at start-up, given back at the end
  bool HelpFileFound = false;  // a help file was found: the title bar offers F1
};

struct Viewer {
  // The console's underlay draws this viewer: it stays where it was made.
  Viewer();
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  Console console;                // the screen and the keyboard
  Document doc;                   // the document the program carries
  DocSettings settings;           // what the reader changes of the document's settings
  ViewState view;                 // position, block, bookmark
  ColourState colours;            // the colour scheme in force
  StartupState start;             // what start-up found
  std::string MarginText;         // LeftMargin blanks put before every ordinary line
  std::vector<std::string> args;  // command-line arguments, without the program name
  int exitCode = 0;               // what main returns once the loops have unwound
};

inline const DocHeader& Header(const Viewer& r) {
  return *r.doc.header;
}
inline LineNo LineCount(const Viewer& r) {
  return LineCount(r.doc);
}
// Title bar on row 1, text rows 2 to ScreenRows - 1, instruction bar last.
inline int ScreenRows(const Viewer& r) {
  return r.console.ScreenRows;
}
// The terminal's width, 80 or more: the page and both bars span it.
inline int ScreenCols(const Viewer& r) {
  return r.console.ScreenCols;
}
// Columns beyond the 80 that the bars' texts are laid out for.
inline int ExtraCols(const Viewer& r) {
  return ScreenCols(r) - kScreenCols;
}
// Section title i (1-based) as the menu and the title bar show it.
inline std::string_view SectionTitle(const Viewer& r, int i) {
  return (i >= 1 && i <= static_cast<int>(kMaxTitledSections))
             ? r.settings.SectionTitles[i - 1].view()
             : std::string_view();
}

// Ends the program from inside a command: every later key read is a stop,
// so the loops unwind.
inline void RequestExit(Viewer& r, int code) {
  r.console.stop = StopRequest::Exit;
  r.exitCode = code;
}
inline bool ExitRequested(const Viewer& r) {
  return r.console.stop == StopRequest::Exit;
}

}  // namespace tome
