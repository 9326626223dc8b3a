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

// Glyphs a painted line may use for the bytes that are codes in text lines.
struct Glyph {
  char32_t c;
  Byte byte;
};
constexpr Glyph kCodeGlyphs[] = {{0x2665, 0x03}, {0x2666, 0x04}, {0x2663, 0x05},
                                 {0x2660, 0x06}, {0x25CB, 0x09}, {0x2640, 0x0C},
                                 {0x266A, 0x0D}, {0x25BA, 0x10}, {0x25C4, 0x11}};

std::string HexByte(Byte b) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02Xh", b);
  return buf;
}

bool Fail(Diagnostic& err, std::size_t index, std::string message) {
  err.column = static_cast<int>(index + 1);
  err.message = std::move(message);
  return false;
}

bool NoEquivalent(Diagnostic& err, std::size_t index, char32_t c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "character U+%04X has no code page 437 equivalent",
                static_cast<unsigned>(c));
  return Fail(err, index, buf);
}

// The markup at chars[i] == '{': its name and the index of its '}'.
bool ReadTag(const SourceChars& chars, std::size_t i, std::u32string_view& name, std::size_t& end,
             Diagnostic& err) {
  end = chars.find(U'}', i + 1);
  if (end == SourceChars::npos) return Fail(err, i, "unterminated markup '{'");
  name = std::u32string_view(chars).substr(i + 1, end - i - 1);
  return true;
}

bool UnknownTag(Diagnostic& err, std::size_t i, std::u32string_view name, const char* where) {
  return Fail(err, i, "unknown markup {" + Utf8Of(name) + "}" + where);
}

// A byte that goes into a text line as it stands; a tab too, since only the
// whole file (its margin) tells where it may become blanks.
bool PutTextByte(Byte b, std::size_t i, Byte pageBreak, std::string& bytes, Diagnostic& err) {
  if (b == kLineEnd) return Fail(err, i, "byte 0Dh cannot be stored in a line");
  if (b == pageBreak)
    return Fail(err, i, "byte " + HexByte(b) + " is the page-break character; use {pb}");
  bytes += static_cast<char>(b);
  return true;
}

const Tag* FindByteTag(std::u32string_view name) {
  for (const Tag& t : kByteTags)
    if (t.name == name) return &t;
  return nullptr;
}

bool TextTag(const MarkupSpan& s, std::size_t& i, std::string& bytes, Diagnostic& err) {
  if (i + 1 < s.chars.size() && s.chars[i + 1] == U'{') {
    bytes += '{';
    i += 2;
    return true;
  }
  std::u32string_view name;
  std::size_t end;
  if (!ReadTag(s.chars, i, name, end, err)) return false;
  Byte b = 0;
  if (name == U"pb") {
    bytes += static_cast<char>(s.pageBreak);
  } else if (const Tag* t = FindByteTag(name)) {
    bytes += static_cast<char>(t->byte);
  } else if (name.size() == 3 && name[0] == U'x' && ParseHexByte(name.substr(1), b)) {
    if (!PutTextByte(b, i, s.pageBreak, bytes, err)) return false;
  } else {
    return UnknownTag(err, i, name, "");
  }
  i = end + 1;
  return true;
}

bool PaintTag(const MarkupSpan& s, std::size_t& i, Byte& attr, std::vector<Cell>& cells,
              Diagnostic& err) {
  if (i + 1 < s.chars.size() && s.chars[i + 1] == U'{') {
    cells.push_back({'{', attr});
    i += 2;
    return true;
  }
  std::u32string_view name;
  std::size_t end;
  if (!ReadTag(s.chars, i, name, end, err)) return false;
  Byte b = 0;
  bool hex = name.size() == 3 && ParseHexByte(name.substr(1), b);
  if (hex && name[0] == U'a')
    attr = b;
  else if (hex && name[0] == U'x')
    cells.push_back({b, attr});
  else
    return UnknownTag(err, i, name, " in a painted line");
  i = end + 1;
  return true;
}

std::optional<Byte> PaintedByte(char32_t c) {
  for (const Glyph& g : kCodeGlyphs)
    if (g.c == c) return g.byte;
  return Cp437FromUnicode(c);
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

bool ConvertTextLine(const MarkupSpan& s, std::string& bytes, Diagnostic& err) {
  bytes.clear();
  for (std::size_t i = s.from; i < s.chars.size();) {
    char32_t c = s.chars[i];
    if (c == U'{') {
      if (!TextTag(s, i, bytes, err)) return false;
      continue;
    }
    std::optional<Byte> b = Cp437FromUnicode(c);
    if (!b) return NoEquivalent(err, i, c);
    if (!PutTextByte(*b, i, s.pageBreak, bytes, err)) return false;
    ++i;
  }
  return true;
}

bool ConvertPaintedText(const MarkupSpan& s, Byte attr, std::vector<Cell>& cells, Diagnostic& err) {
  cells.clear();
  for (std::size_t i = s.from; i < s.chars.size();) {
    char32_t c = s.chars[i];
    if (c == U'{') {
      if (!PaintTag(s, i, attr, cells, err)) return false;
      continue;
    }
    if (c == U'\t') {
      cells.insert(cells.end(), kTabWidth, Cell{' ', attr});
    } else {
      std::optional<Byte> b = PaintedByte(c);
      if (!b) return NoEquivalent(err, i, c);
      cells.push_back({*b, attr});
    }
    ++i;
  }
  return true;
}

bool ConvertPlainText(const MarkupSpan& s, std::string& bytes, Diagnostic& err) {
  bytes.clear();
  for (std::size_t i = s.from; i < s.chars.size(); ++i) {
    std::optional<Byte> b = Cp437FromUnicode(s.chars[i]);
    if (!b) return NoEquivalent(err, i, s.chars[i]);
    if (*b == kLineEnd) return Fail(err, i, "byte 0Dh cannot be stored in a line");
    bytes += static_cast<char>(*b);
  }
  return true;
}

}  // namespace tome
