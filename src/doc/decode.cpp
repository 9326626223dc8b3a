// Turning a coded line into text: line kinds, escapes, runs and GetLine.
// Nothing here reads past a line's 0Dh or the end of the block.
#include <algorithm>

#include "doc/document.h"
#include "doc/line_walk.h"

namespace tome {

namespace {

void Append(std::string& text, std::size_t count, char c) {
  std::size_t room = kMaxLineChars - std::min(text.size(), kMaxLineChars);
  text.append(std::min(count, room), c);
}

// One run item (attribute, character or count) into out; false when the
// line ends first, leaving p on the 0Dh.
bool ReadItem(const Document& d, DecodeState& s, std::size_t& p, Byte& out) {
  if (ByteAt(d, p) == kLineEnd) return false;
  if (IsEscape(d, p)) {
    out = ReadEscapedByte(d, s, p);
    return true;
  }
  out = ByteAt(d, p);
  ++p;
  ++s.RunBytes;
  return true;
}

}  // namespace

void ClassifyLine(const Document& d, DecodeState& s, std::size_t p) {
  Byte b = ByteAt(d, p);
  s.RunWithAttrs = b == kRunWithAttrs;
  s.RunWithoutAttrs = b == kRunWithoutAttrs;
  s.RunLine = s.RunWithAttrs || s.RunWithoutAttrs;
}

bool IsEscape(const Document& d, std::size_t p) {
  return ByteAt(d, p) == 0x00 && ByteAt(d, p + 1) == 0x00;
}

Byte ReadEscapedByte(const Document& d, DecodeState& s, std::size_t& p) {
  Byte digit = ByteAt(d, p + 2);
  if (digit == kLineEnd) {  // cut short: stop on the line end
    p += 2;
    s.RunBytes = static_cast<Byte>(s.RunBytes + 2);
    return 0x00;
  }
  p += 3;
  s.RunBytes = static_cast<Byte>(s.RunBytes + 3);
  return EscapeValue(digit);
}

void ReadRun(const Document& d, DecodeState& s, std::size_t& p, Byte normalAttr) {
  s.RunBytes = 0;
  if (ByteAt(d, p) == kLineEnd) return;
  s.RunCount = 0;  // a run cut short shows nothing
  Byte attr = normalAttr, c = ' ', count = 0;
  if (s.RunWithAttrs && !ReadItem(d, s, p, attr)) return;
  if (!ReadItem(d, s, p, c) || !ReadItem(d, s, p, count)) return;
  s.RunAttr = attr;
  s.RunChar = c;
  s.RunCount = count;
}

void GetLine(const Document& d, DecodeState& s, LineNo line, std::string& text, bool keepControls) {
  text.clear();
  s.LiteralLine = false;
  if (line < 1 || line > LineCount(d)) return;
  LineWalk w = WalkLine(d, line, 0);
  for (LineItem item; NextItem(w, item);) {
    const Byte ch = item.kind == ItemKind::Run ? PrintableChar(item.ch) : item.ch;
    Append(text, TextLength(item, keepControls), static_cast<char>(ch));
  }
  s = w.s;
}

}  // namespace tome
