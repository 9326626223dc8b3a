// The one-line editor behind every typed answer, and the prompt around it.
#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/keycodes.h"

namespace tome {
namespace {

using namespace key;

// One EditField call: the working text and where the next character goes.
struct Edit {
  Console& c;
  int col;       // the column asked for
  int firstCol;  // where the cursor really landed
  int maxLen;
  std::string defaultText;
  std::string text;
  int pos = 1;  // 1-based index of the next character typed
};

void MoveToCol(Console& c, int col) {
  CursorTo(c, col, CursorRow(c));
}

std::string Blanks(int count) {
  return std::string(static_cast<std::size_t>(std::max(count, 0)), ' ');
}

// Every code page 437 character but DEL, which a Linux Backspace may send;
// a Linux keyboard types the tilde and letters such as é.
bool Editable(Key key) {
  return key.plain() && key.code >= 32 && key.code != 127;
}

// The keys that edit without typing; any other key is refused, and leaves
// the next one to replace the default.
bool EditingKey(Key key) {
  constexpr Key kKeys[] = {Plain(kBackspace), Plain(kEsc),      Extended(kDel),  Extended(kIns),
                           Extended(kLeft),   Extended(kRight), Extended(kHome), Extended(kEnd)};
  return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

bool EndsEdit(Key key) {
  return key == Extended(kUp) || key == Extended(kDown) || key == Plain(kEnter) ||
         key == Plain(kEsc);
}

std::size_t Index(const Edit& e) {
  return std::min(static_cast<std::size_t>(e.pos - 1), e.text.size());
}

void DiscardDefault(Edit& e) {
  e.text.clear();
  e.pos = 1;
  MoveToCol(e.c, e.firstCol);
  ConsoleWrite(e.c, Blanks(e.maxLen));
  MoveToCol(e.c, e.firstCol);
}

void InsertChar(Edit& e, Byte key) {
  if (static_cast<int>(e.text.size()) >= e.maxLen) return;
  e.text.insert(Index(e), 1, static_cast<char>(key));
  const int cursor = CursorCol(e.c);
  ConsoleWriteAt(e.c, e.firstCol, CursorRow(e.c), e.text);
  if (e.pos == e.maxLen) {
    MoveToCol(e.c, cursor);
    return;
  }
  MoveToCol(e.c, cursor + 1);
  ++e.pos;
}

void OverwriteChar(Edit& e, Byte key) {
  if (Index(e) < e.text.size()) e.text.erase(Index(e), 1);
  e.text.insert(Index(e), 1, static_cast<char>(key));
  ConsoleWrite(e.c, std::string(1, static_cast<char>(key)));
  if (e.pos == e.maxLen) {
    MoveToCol(e.c, CursorCol(e.c) - 1);
    return;
  }
  ++e.pos;
}

// Removes the character at the position and redraws the rest of the text;
// the trailing blank wipes the old last character.
void DeleteChar(Edit& e) {
  const int cursor = CursorCol(e.c);
  if (Index(e) < e.text.size()) e.text.erase(Index(e), 1);
  ConsoleWriteAt(e.c, e.col, CursorRow(e.c), e.text + ' ');
  MoveToCol(e.c, cursor);
}

void Backspace(Edit& e) {
  if (e.pos <= 1) return;
  --e.pos;
  DeleteChar(e);
  MoveToCol(e.c, CursorCol(e.c) - 1);
}

void RestoreDefault(Edit& e) {
  e.text = e.defaultText;
  ConsoleWriteAt(e.c, e.col, CursorRow(e.c), e.text);
  ConsoleWrite(e.c, Blanks(e.maxLen - static_cast<int>(e.text.size())));
}

void GoEnd(Edit& e) {
  const int length = static_cast<int>(e.text.size());
  e.pos = length < e.maxLen ? length + 1 : length;
  MoveToCol(e.c, e.firstCol + e.pos - 1);
}

void PlainKey(Edit& e, Byte key) {
  if (key == kBackspace) Backspace(e);
  if (key == kEsc) RestoreDefault(e);
}

void StepLeft(Edit& e) {
  if (e.pos == 1) return;
  MoveToCol(e.c, CursorCol(e.c) - 1);
  --e.pos;
}

// Never past the character after the text, never past the field.
void StepRight(Edit& e) {
  if (e.pos >= e.maxLen || e.pos > static_cast<int>(e.text.size())) return;
  MoveToCol(e.c, CursorCol(e.c) + 1);
  ++e.pos;
}

void GoHome(Edit& e) {
  MoveToCol(e.c, e.firstCol);
  e.pos = 1;
}

void ScanKey(Edit& e, Byte key) {
  switch (key) {
    case kDel:
      return DeleteChar(e);
    case kIns:
      e.c.InsertMode = !e.c.InsertMode;
      return;
    case kLeft:
      return StepLeft(e);
    case kRight:
      return StepRight(e);
    case kHome:
      return GoHome(e);
    case kEnd:
      return GoEnd(e);
  }
}

void HandleKey(Edit& e, Key key, bool& firstKey) {
  const bool editable = Editable(key);
  if (firstKey && editable) DiscardDefault(e);
  if (editable || EditingKey(key)) firstKey = false;
  if (e.pos <= e.maxLen && editable) {
    e.c.InsertMode ? InsertChar(e, key.code) : OverwriteChar(e, key.code);
  }
  key.extended() ? ScanKey(e, key.code) : PlainKey(e, key.code);
}

int FieldRow(const Console& c, int row) {
  return row > 0 ? row : c.ScreenRows + row;
}

// The field as it stands, in its own colours, the cursor where it was in it.
void DrawField(Edit& e, int row, Byte attr) {
  e.c.CurrentAttr = attr;
  ConsoleWriteAt(e.c, e.firstCol, FieldRow(e.c, row), e.text);
  MoveToCol(e.c, e.firstCol + e.pos - 1);
  CursorOn(e.c);
}

// The prompt in bright white on the background found, then the field blank
// in its own colours, which stay in force for the editor.
void DrawPrompt(Console& c, int col, int row, int maxLen, std::string_view prompt, Byte attr) {
  CursorTo(c, col, row);
  c.CurrentAttr = (attr & 0x70) | 0x0F;
  ConsoleWrite(c, prompt);
  c.CurrentAttr = c.MonoDisplay ? 0x70 : 0x1F;
  ConsoleWrite(c, Blanks(maxLen));
}

}  // namespace

std::string EditField(Console& c, int col, int row, int maxLen, const std::string& defaultText,
                      Key& exitKey) {
  CursorTo(c, col, FieldRow(c, row));
  Edit e{c, col, CursorCol(c), maxLen, defaultText, defaultText};
  ConsoleWriteAt(c, e.firstCol, CursorRow(c), e.text);
  CursorOn(c);
  e.pos = static_cast<int>(e.text.size()) + 1;
  const DrawScope scope(c, [&e, row, attr = c.CurrentAttr] { DrawField(e, row, attr); });
  bool firstKey = true;
  Key key;
  do {
    key = WaitKey(c);
    if (key.stops()) break;
    HandleKey(e, key, firstKey);
  } while (!EndsEdit(key));
  exitKey = key;
  return e.text;
}

void PromptField(Console& c, int col, int row, int maxLen, std::string_view prompt,
                 std::string& text, Key& exitKey) {
  const Byte saved = c.CurrentAttr;
  DrawPrompt(c, col, FieldRow(c, row), maxLen, prompt, saved);
  const DrawScope scope(c, [&] { DrawPrompt(c, col, FieldRow(c, row), maxLen, prompt, saved); });
  text = EditField(c, col + static_cast<int>(prompt.size()), row, maxLen, text, exitKey);
  if (exitKey.stops()) return;
  c.CurrentAttr = saved;
  ConsoleWriteAt(c, col, FieldRow(c, row), std::string(prompt) + text);
  ConsoleWrite(c, Blanks(maxLen - static_cast<int>(text.size())));
}

void ConsoleWriteAt(Console& c, int col, int row, std::string_view text) {
  CursorTo(c, col, row);
  ConsoleWrite(c, text);
}

std::string UpperString(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper) ch = static_cast<char>(FoldKey(static_cast<Byte>(ch)));
  return upper;
}

}  // namespace tome
