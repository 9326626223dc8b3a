// Turning a coded line into text: line kinds, escapes, runs and GetLine.
// Nothing here reads past a line's 0Dh or the end of the block.
#include <algorithm>

#include "doc/document.h"

namespace tome {

namespace {

void Append(std::string& text, std::size_t count, char c) {
  std::size_t room = kMaxLineChars - std::min(text.size(), kMaxLineChars);
  text.append(std::min(count, room), c);
}

void Append(std::string& text, std::string_view chars) {
  std::size_t room = kMaxLineChars - std::min(text.size(), kMaxLineChars);
  text.append(chars.substr(0, room));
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

bool IsPhraseByte(const Document& d, const DecodeState& s, Byte b) {
  return d.header->PhraseCoded != 0 && !s.LiteralLine && IsPhraseCode(b);
}

void AppendRunLine(const Document& d, DecodeState& s, std::size_t p, std::string& text) {
  ++p;  // the marker
  while (ByteAt(d, p) != kLineEnd) {
    ReadRun(d, s, p, 0);
    Append(text, s.RunCount, static_cast<char>(PrintableChar(s.RunChar)));
  }
}

void AppendOrdinaryLine(const Document& d, DecodeState& s, std::size_t p, std::string& text,
                        bool keepControls) {
  for (Byte b = ByteAt(d, p); b != kLineEnd; b = ByteAt(d, ++p)) {
    if (b == kTab) {
      Append(text, kTabWidth, ' ');
    } else if (IsPhraseByte(d, s, b)) {
      Append(text, d.phrases->entries[b - kFirstPhrase].view());
    } else if (keepControls || !IsEmphasisCode(b)) {
      Append(text, 1, static_cast<char>(b));
    }
  }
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

void GetLine(const Document& d, DecodeState& s, Word line, std::string& text, bool keepControls) {
  text.clear();
  if (line < 1 || line > d.header->LineCount.get()) return;
  std::size_t p = LineStartAt(*d.header, line);
  ClassifyLine(d, s, p);
  s.LiteralLine = false;
  if (s.RunLine) return AppendRunLine(d, s, p, text);
  s.LiteralLine = d.header->PhraseCoded != 0 && ByteAt(d, p) == kLiteralMark;
  if (s.LiteralLine) ++p;
  AppendOrdinaryLine(d, s, p, text, keepControls);
}

}  // namespace tome
