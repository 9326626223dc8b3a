// Writing a manual back as source: header settings as directives, lines
// as the reader decodes them (tabs kept), markup and {xHH} where a byte
// needs it.
#include "builder/dump.h"

#include <cstdio>

#include "builder/columns.h"
#include "builder/cp437.h"
#include "doc/check.h"
#include "doc/line_walk.h"

namespace tome {

namespace {

std::string Hex(Byte b) {
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02X", b);
  return buf;
}

std::string Plain(std::string_view s) {
  std::string out;
  for (char ch : s) AppendUtf8(out, UnicodeFromCp437(static_cast<Byte>(ch)));
  return out;
}

// The bytes written as markup; a tab stands as itself.
constexpr struct {
  Byte byte;
  const char* tag;
} kTags[] = {{kBoldOn, "{b}"},     {kBoldOff, "{/b}"},    {kItalicOn, "{i}"},
             {kItalicOff, "{/i}"}, {kUnderlineOn, "{u}"}, {kUnderlineOff, "{/u}"},
             {kFormFeed, "{ff}"},  {kTab, "\t"}};

// A byte of a line as source: glyphs for what reads back as itself.
void PutChar(std::string& out, Byte b) {
  if (b == '{')
    out += "{{";
  else if (b < 0x20 || b == 0x7F || b == 0xFF)
    out += "{x" + Hex(b) + "}";
  else
    AppendUtf8(out, UnicodeFromCp437(b));
}

std::string TextLine(std::string_view text, Byte pageBreak) {
  bool at = !text.empty() && text[0] == '@' && pageBreak != '@';
  std::string out = at ? "@" : "";
  for (char ch : text) {
    auto b = static_cast<Byte>(ch);
    const char* tag = b == pageBreak ? "{pb}" : nullptr;
    for (const auto& t : kTags)
      if (t.byte == b) tag = t.tag;
    if (tag != nullptr)
      out += tag;
    else
      PutChar(out, b);
  }
  return out;
}

// The next item of the line while the line holds no more than the 255
// characters the reader shows; a damaged line stops there too.
bool NextShownItem(LineWalk& w, LineItem& item, std::size_t& chars) {
  if (!NextItem(w, item)) return false;
  chars += TextLength(item, true);
  return chars <= kMaxLineChars;
}

// The line as GetLine decodes it, but with each 09h kept; a tab that the
// build made of eight blanks is written back as blanks, one that reaches
// past column 80 stays a tab, so that both build again as they were.
std::string OrdinaryText(LineWalk& w) {
  std::string text;
  std::size_t chars = 0;
  for (LineItem item; NextShownItem(w, item, chars);)
    text += item.kind == ItemKind::Tab ? '\t' : char(item.ch);
  return text;
}

std::string PaintedLine(LineWalk& w) {
  std::string cells;
  int first = -1, attr = -1;
  std::size_t chars = 0;
  for (LineItem item; NextShownItem(w, item, chars);) {
    for (int k = 0; k < item.width; ++k) {
      if (first < 0) first = attr = item.attr;
      if (attr != item.attr) cells += "{a" + Hex(item.attr) + "}";
      attr = item.attr;
      PutChar(cells, item.ch);
    }
  }
  return "@paint " + Hex(Byte(first < 0 ? 0x07 : first)) + (cells.empty() ? "" : " " + cells);
}

// Runs without attributes come from @literal, whose characters are those
// that GetLine gives.
std::string LiteralLine(LineWalk& w) {
  std::string out = "@literal", text;
  std::size_t chars = 0;
  for (LineItem item; NextShownItem(w, item, chars);) text.append(item.width, char(item.ch));
  if (!text.empty()) out += ' ';
  for (char ch : text) PutChar(out, static_cast<Byte>(ch));
  return out;
}

std::string Line(const Document& d, LineNo line) {
  LineWalk w = WalkLine(d, line, d.header->DocNormalAttr);
  if (w.s.RunWithoutAttrs) return LiteralLine(w) + "\n";
  if (w.s.RunLine) return PaintedLine(w) + "\n";
  std::string text = OrdinaryText(w);
  NormaliseTabs(text, d.header->LeftMargin, d.header->PageBreakChar);
  return TextLine(text, d.header->PageBreakChar) + "\n";
}

std::string Settings(const DocHeader& h) {
  std::string out;
  auto put = [&](bool wanted, const std::string& line) {
    if (wanted) out += line + "\n";
  };
  put(h.DocTitle.len > 0, "@title " + Plain(h.DocTitle.view()));
  put(h.LeftMargin != 0, "@margin " + std::to_string(h.LeftMargin));
  put(h.SchemeNumber != 0, "@scheme " + std::to_string(h.SchemeNumber));
  put(true, "@colours bar=" + Hex(h.DocBarAttr) + " normal=" + Hex(h.DocNormalAttr) +
                " bold=" + Hex(h.DocBoldAttr) + " italic=" + Hex(h.DocItalicAttr) +
                " underline=" + Hex(h.DocUnderlineAttr));
  put(true,
      "@menucolours normal=" + Hex(h.DocMenuAttr) + " highlight=" + Hex(h.DocMenuHighlightAttr));
  put(h.MenuStyle != 1, "@menustyle " + std::to_string(h.MenuStyle));
  for (std::size_t i = 1; i <= h.MenuHeadingCount; ++i)
    put(true, "@heading " + Plain(HeadingLineAt(h, i)));
  for (std::size_t i = 1; i <= h.InfoLineCount; ++i) put(true, "@info " + Plain(InfoLineAt(h, i)));
  constexpr const char* kOutputs[] = {"none", "print", "file", "block"};
  const OutputPermission p = PermissionOf(h);
  std::string block =
      p == OutputPermission::Block ? " " + std::to_string(h.MaxBlockLines.get()) : "";
  put(p <= OutputPermission::Block,
      std::string("@output ") + kOutputs[h.OutputPermission & 3] + block);
  put(h.PageBreakChar != 0x1E, "@pagebreak " + Hex(h.PageBreakChar));
  return out;
}

std::string Sections(const Document& d, LineNo line) {
  const DocHeader& h = *d.header;
  std::string out;
  for (std::size_t i = 1; i <= h.SectionCount; ++i) {
    if (SectionStart(d, i) != line) continue;
    out +=
        i <= h.SectionTitleCount ? "@section " + Plain(SectionTitleAt(h, i)) + "\n" : "@section\n";
  }
  return out;
}

}  // namespace

bool DumpSource(const DocBlocks& b, std::string& out, std::string& error) {
  const Document d = DocumentOf(b);
  if (std::string fault = CheckDocument(d); !fault.empty()) {
    error = "the document is damaged: " + fault;
    return false;
  }
  const DocHeader& h = *b.header;
  out = Settings(h);
  const LineNo count = LineCount(d);
  for (LineNo l = 1; l <= count; ++l) out += Sections(d, l) + Line(d, l);
  if (h.MenuScreen == 0) return true;
  // Menu-screen lines follow the document's in the line index; the walk
  // reaches them as any other.
  out += "@menuscreen\n";
  const std::size_t last = count + h.MenuScreenLines;
  for (std::size_t l = count + 1; l <= last; ++l) out += Line(d, static_cast<LineNo>(l));
  out += "@end\n";
  return true;
}

}  // namespace tome
