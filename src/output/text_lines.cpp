#include "output/text_lines.h"

#include <algorithm>

#include "platform/cp437.h"

namespace tome {

namespace {

constexpr bool IsOnCode(Byte b) {
  return b == kUnderlineOn || b == kBoldOn || b == kItalicOn;
}

// Box and block characters: the pieces of tables, frames and banners.
constexpr bool IsDrawing(Byte b) {
  return b >= 0xB0 && b <= 0xDF;
}

// The screen gives emphasis no column, so an angle bracket before a drawing
// character would push it out of line with the rows above and below it.
bool MarkersShiftDrawing(std::string_view text, Byte pageBreak) {
  const auto first = std::find_if(text.begin(), text.end(),
                                  [](char c) { return IsEmphasisCode(static_cast<Byte>(c)); });
  return std::any_of(first, text.end(), [&](char c) {
    const auto b = static_cast<Byte>(c);
    return IsDrawing(b) && b != pageBreak;
  });
}

// An emphasis that holds nothing, as the one that keeps a converted line's
// start from being taken for a prefix: markers for it would be all a reader
// of the file sees of it.
constexpr bool EmptyEmphasis(std::string_view text, std::size_t i) {
  return i + 1 < text.size() && IsOnCode(static_cast<Byte>(text[i])) &&
         IsEmphasisCode(static_cast<Byte>(text[i + 1])) &&
         !IsOnCode(static_cast<Byte>(text[i + 1]));
}

// The line's own codes as a text file has them, still in code page 437.
std::string FileCodes(std::string_view text, Byte pageBreak) {
  const bool markers = !MarkersShiftDrawing(text, pageBreak);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<Byte>(text[i]);
    if (b == pageBreak) continue;
    if (EmptyEmphasis(text, i))
      ++i;
    else if (!IsEmphasisCode(b))
      out += b == kFormFeed ? ' ' : text[i];
    else if (markers)
      out += IsOnCode(b) ? '<' : '>';
  }
  return out;
}

}  // namespace

bool OutputLineText(const Viewer& r, LineNo line, std::string& out) {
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

bool FileLineText(const Viewer& r, LineNo line, std::string& out) {
  std::string text;
  if (!OutputLineText(r, line, text)) return false;
  out.clear();
  AppendCp437GlyphsAsUtf8(out, FileCodes(text, Header(r).PageBreakChar));
  return true;
}

bool WholeDocumentToFile(const Viewer& r) {
  return PermissionOf(Header(r)) == OutputPermission::File;
}

}  // namespace tome
