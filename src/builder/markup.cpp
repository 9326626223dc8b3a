// Text markup: {b} {/b} {i} {/i} {u} {/u} {ff} {pb} {xHH} {{ in text lines,
// {aHH} {xHH} {{ in painted lines; characters go to code page 437.
#include "builder/markup.h"

#include <cstdio>

#include "builder/cp437.h"

namespace tome {

namespace {

struct Tag {
  std::u32string_view name;
  Byte byte;
};

// The tags that stand for one byte each (besides {pb}, whose byte the
// manual chooses).
constexpr Tag kByteTags[] = {{U"b", kBoldOn},     {U"/b", kBoldOff},    {U"i", kItalicOn},
                             {U"/i", kItalicOff}, {U"u", kUnderlineOn}, {U"/u", kUnderlineOff},
                             {U"ff", kFormFeed}};

std::string HexByte(Byte b) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02Xh", b);
  return buf;
}

void Fault(Faults& faults, std::size_t index, std::string message) {
  faults.push_back({0, static_cast<int>(index + 1), std::move(message)});
}

// A glyph such as the heart has a byte, but one that a text line reads as
// a code; the author is told where the glyph can go.
void NoEquivalent(Faults& faults, std::size_t index, char32_t c) {
  char buf[160];
  const std::optional<Byte> code = CodeByteFromGlyph(c);
  if (code)
    std::snprintf(buf, sizeof buf,
                  "character U+%04X is byte %02Xh of code page 437, which text lines reserve "
                  "as a code; show it in an @paint line or write another character",
                  static_cast<unsigned>(c), *code);
  else
    std::snprintf(buf, sizeof buf, "character U+%04X has no code page 437 equivalent",
                  static_cast<unsigned>(c));
  Fault(faults, index, buf);
}

// The bytes for a source character, its nearest form when code page 437
// lacks it; false after a fault is recorded (an invalid UTF-8 sequence was
// recorded when the line was decoded).
bool CharBytes(const MarkupSpan& s, char32_t c, std::size_t i, std::string& out, Faults& faults) {
  out.clear();
  if (c == kNotUtf8) return false;
  if (std::optional<Byte> b = Cp437FromUnicode(c)) return out += static_cast<char>(*b), true;
  std::optional<std::string_view> form = NearestForm(c);
  if (!form) return NoEquivalent(faults, i, c), false;
  if (s.mapped != nullptr) ++*s.mapped;
  out = *form;
  return true;
}

// What stands for a character that could not be converted, so that the
// line keeps its width and its first byte means nothing.
constexpr char kStandIn = '?';

// The markup at chars[i] == '{': its name and the index of its '}'; false,
// with a fault, when it has none, and then nothing after it can be read.
bool ReadTag(const SourceChars& chars, std::size_t i, std::u32string_view& name, std::size_t& end,
             Faults& faults) {
  end = chars.find(U'}', i + 1);
  if (end == SourceChars::npos) return Fault(faults, i, "unterminated markup '{'"), false;
  name = std::u32string_view(chars).substr(i + 1, end - i - 1);
  return true;
}

void UnknownTag(Faults& faults, std::size_t i, std::u32string_view name, const char* where) {
  Fault(faults, i, "unknown markup {" + Utf8Of(name) + "}" + where);
}

// A byte that goes into a text line as it stands; a tab too, since only the
// whole file (its margin) tells where it may become blanks.
void PutTextByte(Byte b, std::size_t i, Byte pageBreak, std::string& bytes, Faults& faults) {
  if (b == kLineEnd) {
    Fault(faults, i, "byte 0Dh cannot be stored in a line");
    b = kStandIn;
  } else if (b == pageBreak) {
    Fault(faults, i, "byte " + HexByte(b) + " is the page-break character; use {pb}");
    b = kStandIn;
  }
  bytes += static_cast<char>(b);
}

const Tag* FindByteTag(std::u32string_view name) {
  for (const Tag& t : kByteTags)
    if (t.name == name) return &t;
  return nullptr;
}

// The markup at chars[i] == '{': a literal brace ("{{"), a tag by its
// name, or nothing readable, when the rest of the line is lost.
struct Markup {
  enum Kind { Brace, Named, Unreadable } kind;
  std::u32string_view name;
  std::size_t at;  // the index of its '{', which a fault names
};

// Moves i past the markup.
Markup ReadMarkup(const MarkupSpan& s, std::size_t& i, Faults& faults) {
  const std::size_t at = i;
  if (i + 1 < s.chars.size() && s.chars[i + 1] == U'{')
    return i += 2, Markup{Markup::Brace, {}, at};
  std::u32string_view name;
  std::size_t end;
  if (!ReadTag(s.chars, i, name, end, faults)) return {Markup::Unreadable, {}, at};
  i = end + 1;
  return {Markup::Named, name, at};
}

// A tag of a letter and two hex digits, as {xHH} and {aHH}.
bool HexTag(std::u32string_view name, char32_t letter, Byte& value) {
  return name.size() == 3 && name[0] == letter && ParseHexByte(name.substr(1), value);
}

// The markup at i, moving i past it; false when the rest of the line cannot
// be read.
bool TextTag(const MarkupSpan& s, std::size_t& i, std::string& bytes, Faults& faults) {
  const Markup m = ReadMarkup(s, i, faults);
  Byte b = 0;
  if (m.kind == Markup::Unreadable) return false;
  if (m.kind == Markup::Brace)
    bytes += '{';
  else if (m.name == U"pb")
    bytes += static_cast<char>(s.pageBreak);
  else if (const Tag* t = FindByteTag(m.name))
    bytes += static_cast<char>(t->byte);
  else if (HexTag(m.name, U'x', b))
    PutTextByte(b, m.at, s.pageBreak, bytes, faults);
  else
    UnknownTag(faults, m.at, m.name, "");
  return true;
}

bool PaintTag(const MarkupSpan& s, std::size_t& i, Byte& attr, std::vector<Cell>& cells,
              Faults& faults) {
  const Markup m = ReadMarkup(s, i, faults);
  Byte b = 0;
  if (m.kind == Markup::Unreadable) return false;
  if (m.kind == Markup::Brace)
    cells.push_back({'{', attr});
  else if (HexTag(m.name, U'a', b))
    attr = b;
  else if (HexTag(m.name, U'x', b))
    cells.push_back({b, attr});
  else
    UnknownTag(faults, m.at, m.name, " in a painted line");
  return true;
}

void PaintedChar(const MarkupSpan& s, char32_t c, std::size_t i, Byte attr,
                 std::vector<Cell>& cells, Faults& faults) {
  if (std::optional<Byte> code = CodeByteFromGlyph(c)) return cells.push_back({*code, attr});
  std::string form;
  if (!CharBytes(s, c, i, form, faults)) return cells.push_back({kStandIn, attr});
  for (char b : form) cells.push_back({static_cast<Byte>(b), attr});
}

bool LiteralTag(const MarkupSpan& s, std::size_t& i, std::string& bytes, Faults& faults) {
  const Markup m = ReadMarkup(s, i, faults);
  Byte b = 0;
  if (m.kind == Markup::Unreadable) return false;
  if (m.kind == Markup::Brace)
    bytes += '{';
  else if (HexTag(m.name, U'x', b))
    bytes += static_cast<char>(b);
  else
    UnknownTag(faults, m.at, m.name, " in a @literal line");
  return true;
}

// The bytes of the item at i (a character, a tab or markup), moving i past
// it; false when the rest of the line cannot be read.
bool LiteralItem(const MarkupSpan& s, std::size_t& i, std::string& bytes, Faults& faults) {
  bytes.clear();
  const char32_t c = s.chars[i];
  if (c == U'{') return LiteralTag(s, i, bytes, faults);
  if (c == U'\t')
    bytes.assign(kTabWidth, ' ');
  else if (!CharBytes(s, c, i, bytes, faults))
    bytes = kStandIn;
  ++i;
  return true;
}

void PutLiteralBytes(std::string_view bytes, std::size_t i, std::vector<Cell>& cells,
                     Faults& faults) {
  for (char ch : bytes) {
    auto b = static_cast<Byte>(ch);
    if (b < 0x20) Fault(faults, i, "byte " + HexByte(b) + " cannot stand in a @literal line");
    cells.push_back({b < 0x20 ? Byte{kStandIn} : b, 0});
  }
}

}  // namespace

bool ParseHexByte(std::u32string_view digits, Byte& value) {
  if (digits.size() != 2) return false;
  int v = 0;
  for (char32_t c : digits) {
    int d = (c >= U'0' && c <= U'9')   ? int(c - U'0')
            : (c >= U'a' && c <= U'f') ? int(c - U'a' + 10)
            : (c >= U'A' && c <= U'F') ? int(c - U'A' + 10)
                                       : -1;
    if (d < 0) return false;
    v = v * 16 + d;
  }
  value = static_cast<Byte>(v);
  return true;
}

void ConvertTextLine(const MarkupSpan& s, std::string& bytes, Faults& faults) {
  bytes.clear();
  std::string form;
  for (std::size_t i = s.from; i < s.chars.size();) {
    char32_t c = s.chars[i];
    if (c == U'{') {
      if (!TextTag(s, i, bytes, faults)) return;
      continue;
    }
    if (!CharBytes(s, c, i, form, faults)) form = kStandIn;
    for (char b : form) PutTextByte(static_cast<Byte>(b), i, s.pageBreak, bytes, faults);
    ++i;
  }
}

void ConvertPaintedText(const MarkupSpan& s, Byte attr, std::vector<Cell>& cells, Faults& faults) {
  cells.clear();
  for (std::size_t i = s.from; i < s.chars.size();) {
    char32_t c = s.chars[i];
    if (c == U'{') {
      if (!PaintTag(s, i, attr, cells, faults)) return;
      continue;
    }
    if (c == U'\t')
      cells.insert(cells.end(), kTabWidth, Cell{' ', attr});
    else
      PaintedChar(s, c, i, attr, cells, faults);
    ++i;
  }
}

void ConvertPlainText(const MarkupSpan& s, std::string& bytes, Faults& faults) {
  bytes.clear();
  std::string form;
  for (std::size_t i = s.from; i < s.chars.size(); ++i) {
    if (!CharBytes(s, s.chars[i], i, form, faults)) form = kStandIn;
    for (char b : form) {
      if (b == kLineEnd) Fault(faults, i, "byte 0Dh cannot be stored in a line");
      bytes += b == kLineEnd ? kStandIn : b;
    }
  }
}

void ConvertLiteralText(const MarkupSpan& s, std::vector<Cell>& cells, Faults& faults) {
  cells.clear();
  std::string bytes;
  for (std::size_t i = s.from; i < s.chars.size();) {
    const std::size_t at = i;
    if (!LiteralItem(s, i, bytes, faults)) return;
    PutLiteralBytes(bytes, at, cells, faults);
  }
}

}  // namespace tome
