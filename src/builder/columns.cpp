// Columns of ordinary lines and the canonical form of their tabs.
#include "builder/columns.h"

#include <algorithm>

namespace tome {

namespace {

int Width(Byte b, Byte pageBreak) {
  if (b == kTab) return kTabWidth;
  return IsEmphasisCode(b) || b == pageBreak ? 0 : 1;
}

}  // namespace

std::vector<int> Columns(std::string_view t, std::size_t prefix, int margin, Byte pageBreak) {
  std::vector<int> at(t.size() + 1, 0);
  int col = margin;
  for (std::size_t i = prefix; i < t.size(); ++i) {
    at[i] = col;
    col += Width(static_cast<Byte>(t[i]), pageBreak);
  }
  at[t.size()] = col;
  return at;
}

std::size_t ExpandedSize(std::string_view t) {
  auto tabs = static_cast<std::size_t>(std::count(t.begin(), t.end(), '\t'));
  return t.size() + tabs * (kTabWidth - 1);
}

// A tab and eight blanks look alike on the screen, in print and in files;
// only a tab that reaches past column 80 is kept as the author wrote it,
// one byte in the text where blanks would be eight, and given back by
// --dump. A line that fits the screen keeps no tab.
void NormaliseTabs(std::string& t, int margin, Byte pageBreak) {
  std::size_t prefix = HiddenPrefixLength(t);
  std::vector<int> col = Columns(t, prefix, margin, pageBreak);
  std::string out;
  for (std::size_t i = 0; i < t.size(); ++i) {
    bool kept = i >= prefix && col[i] + kTabWidth > kScreenCols;
    if (t[i] == '\t' && !kept)
      out.append(kTabWidth, ' ');
    else
      out += t[i];
  }
  t = std::move(out);
}

}  // namespace tome
