#include "output/text_lines.h"

namespace tome {

namespace {

constexpr bool IsOnCode(Byte b) {
  return b == kUnderlineOn || b == kBoldOn || b == kItalicOn;
}

}  // namespace

bool FileLineText(const Reader& r, Word line, std::string& out) {
  DecodeState s;
  std::string text;
  GetLine(r.doc, s, line, text, true);
  out.assign(std::min<std::size_t>(Header(r).LeftMargin, kScreenCols), ' ');
  if (!s.RunLine && IsScreenOnlyLine(text)) return false;
  for (char c : text) {
    const auto b = static_cast<Byte>(c);
    if (b == Header(r).PageBreakChar) continue;
    if (IsEmphasisCode(b))
      out += IsOnCode(b) ? '<' : '>';
    else
      out += b == kFormFeed ? ' ' : c;
  }
  return true;
}

bool WholeDocumentToFile(const Reader& r) {
  return Header(r).OutputPermission == 2;
}

}  // namespace tome
