// The reader's whole state: one Reader owns the console, the document and
// everything the commands share. main and each test make their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "doc/document.h"
#include "platform/files.h"
#include "platform/printer.h"

namespace tome {

// The characters the last search found: display columns [from, to) of
// `line`, highlighted until the page is drawn afresh; line 0 when none.
struct FoundSpan {
  Word line = 0;
  int from = 0, to = 0;
};

// Where the page stands in the document, the marked block and the bookmark.
struct ViewState {
  Word TopLine = 1;            // line on the first text row (screen row 2)
  Byte HScroll = 0;            // columns of each line passed over at the left, 0..193
  bool BlockMarked = false;    // a marked block exists and is highlighted
  bool MarkingActive = false;  // the block's moving end follows the last line on screen
  Word BlockAnchor = 0;        // line at which marking began
  Word BlockStart = 0;         // first line of the block
  Word BlockEnd = 0;           // last line of the block
  Word BookmarkTopLine = 0;    // 0: no bookmark set
  Word BookmarkHScroll = 0;    // HScroll at the bookmark
  Word SectionIndex = 0;       // section found by the last CurrentSectionFirst
  FoundSpan Found{};           // the search's highlight on the page
};

// The line on screen row 2 + k is TopOffset + 1 + k.
constexpr Word TopOffset(const ViewState& v) {
  return static_cast<Word>(v.TopLine - 1);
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
  Byte SavedAttr = 0x07;  // console attribute found at start-up, given back at the end
};

// The help file found at start-up.
struct HelpState {
  std::string HelpFilePath;  // absolute path, empty when none was found
  std::string ProgramDir;    // where the program lies; empty: no installed help looked for
};

// Find and repeat.
struct SearchState {
  std::string SearchText;    // the text last accepted at "Text to find: ", as typed
  bool GlobalSearch = true;  // the whole document (true) or the section on the screen
  Word SearchFirst = 0;      // the range the last search dialogue fixed, inclusive
  Word SearchLast = 0;
  Word SearchResume = 0;  // line after the last match, where a repeat begins; 0 before any
};

// The lines the current print or file output command sends.
struct OutputRange {
  Word OutFirst = 0, OutLast = 0;  // inclusive
  bool BlockOutput = false;        // they are the marked block: printing's short page layout
};

// What printing keeps from one job to the next.
struct PrintSettings {
  bool AltLineChars = false;   // box-drawing characters printed as '-', '|' and '+'
  bool ContinueAnswer = true;  // the last answer to "Continue with next page"
};

// What file output keeps from one T to the next.
struct FileSettings {
  std::string LastFileName;     // offered at "Filename to send to: "
  Byte FileExistsChoice = 'A';  // what Enter answers for a file that exists: A or O
};

// The programs layer's (programs/program_state.h): the reader holds it
// without knowing what it is, so that no layer below needs the child run
// and the swap module.
struct ProgramState;

struct Reader {
  // The console's underlay draws this reader: it stays where it was made.
  Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  Console console;                   // the screen and the keyboard
  Document doc;                      // the document the program carries
  DocSettings settings;              // what the reader changes of the document's settings
  ViewState view;                    // position, block, bookmark
  ColourState colours;               // the colour scheme in force
  StartupState start;                // what start-up found
  std::string MarginText;            // LeftMargin blanks put before every ordinary line
  Byte MenuSelection = 1;            // the section menu's current entry
  HelpState help;                    // the help file
  SearchState search;                // find and repeat
  OutputRange output;                // the range of the last output command
  PrintSettings print;               // printing's answers carried to the next job
  FileSettings file;                 // file output's answers carried to the next T
  std::unique_ptr<Printer> printer;  // made at the first P
  std::vector<std::string> args;     // command-line arguments, without the program name
  int exitCode = 0;                  // what main returns once the loops have unwound

  // The programs layer's state, made at its first use (Programs()).
  std::unique_ptr<ProgramState, void (*)(ProgramState*)> programs{nullptr, nullptr};
};

inline const DocHeader& Header(const Reader& r) {
  return *r.doc.header;
}
inline Word LineCount(const Reader& r) {
  return Header(r).LineCount.get();
}
// Title bar on row 1, text rows 2 to ScreenRows - 1, instruction bar last.
inline int ScreenRows(const Reader& r) {
  return r.console.ScreenRows;
}
// Section title i (1-based) as the menu and the title bar show it.
inline std::string_view SectionTitle(const Reader& r, int i) {
  return (i >= 1 && i <= static_cast<int>(kMaxTitledSections))
             ? r.settings.SectionTitles[i - 1].view()
             : std::string_view();
}

inline bool HelpFileFound(const Reader& r) {
  return !r.help.HelpFilePath.empty();
}

// Ends the program from inside a command: every later key read is a stop,
// so the loops unwind.
inline void RequestExit(Reader& r, int code) {
  r.console.stop = StopRequest::Exit;
  r.exitCode = code;
}
inline bool ExitRequested(const Reader& r) {
  return r.console.stop == StopRequest::Exit;
}

}  // namespace tome
