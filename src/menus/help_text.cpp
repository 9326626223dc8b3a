/*
 * Cuts the file at its end mark, settles one encoding for all of it, then splits it into lines and
 * builds each one character by character, so that tabs and the length limit count screen
 * characters, not file bytes.
 */
#include "menus/help_text.h"

#include "doc/format.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

namespace tome {

namespace {

constexpr char kEndOfFile = 0x1A;

bool HasNonAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

void Put(std::string& line, char c) {
  if (line.size() >= kMaxLineChars) return;
  if (c != '\t') return line.push_back(c);
  // With 10 characters in the line a tab adds 8 - 2 = 6 blanks; with 250 it would add 6, but only
  // 5 fit.
  line.append(std::min(kTabWidth - line.size() % kTabWidth, kMaxLineChars - line.size()), ' ');
}

// One line of the file as screen bytes.
std::string ScreenLine(std::string_view text, bool utf8) {
  std::string line;
  for (char c : utf8 ? Utf8AsCp437(text) : std::string(text)) Put(line, c);
  return line;
}

// The next line from `at`, which moves past its end.
std::string_view NextLine(std::string_view file, std::size_t& at) {
  const std::size_t end = std::min(file.find_first_of("\r\n", at), file.size());
  std::string_view line = file.substr(at, end - at);
  at = end + (end < file.size() ? 1 : 0);
  // The LF of a CR LF pair is skipped too, or each such line would be followed by an empty one.
  if (end < file.size() && file[end] == '\r' && at < file.size() && file[at] == '\n') ++at;
  return line;
}

}  // namespace

std::vector<std::string> HelpLines(std::string_view file, std::size_t most) {
  // The cut comes before the encoding test, so bytes after 1Ah have no say in it.
  file = file.substr(0, file.find(kEndOfFile));
  const bool utf8 = HasNonAscii(file) && IsValidUtf8(file);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < file.size() && lines.size() < most;)
    lines.push_back(ScreenLine(NextLine(file, at), utf8));
  return lines;
}

}  // namespace tome
