#include "output/text_lines.h"

#include <algorithm>


namespace tome {

namespace {

constexpr bool IsOnCode(Byte b) {
  return b == kUnderlineOn || b == kBoldOn || b == kItalicOn;
}

}  // namespace

bool OutputLineText(const Viewer& r, Word line, std::string& out) {
  DecodeState s;
  std::string text;
  GetLine(r.doc, s, line, text, true);
  if (!s.RunLine && IsScreenOnlyLine(text)) return false;
  // From the header: the text output of a run that never starts the viewer
  // needs it too.
  out.assign(MarginWidth(Header(r)), ' ');
  out += text;
  if (out.size() > kMaxLineChars) out.resize(kMaxLineChars);
  return true;
}

bool FileLineText(const Viewer& r, Word line, std::string& out) {
  std::string text;
  if (!OutputLineText(r, line, text)) return false;
  out.clear();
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

bool WholeDocumentToFile(const Viewer& r) {
  return PermissionOf(Header(r)) == OutputPermission::File;
}

}  // namespace tome
