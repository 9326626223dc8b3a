// The item walk of a coded line. Nothing here reads past a line's 0Dh or
// the end of the block.
#include "doc/line_walk.h"

#include <algorithm>

namespace tome {

namespace {

// The hidden prefix is tested on the stored bytes, never on phrases: the
// line as it lies in the block, up to its 0Dh or the block's end.
std::size_t PrefixLength(const Document& d, std::size_t p) {
  if (d.text == nullptr || p >= d.textSize) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(d.text) + p, d.textSize - p);
  return HiddenPrefixLength(rest.substr(0, rest.find(static_cast<char>(kLineEnd))));
}

bool IsPhraseByte(const LineWalk& w, Byte b) {
  return w.doc->header->PhraseCoded != 0 && !w.s.LiteralLine && IsPhraseCode(b);
}

LineItem Plain(const LineWalk& w, Byte b) {
  if (b == w.doc->header->PageBreakChar) return {ItemKind::PageBreak, b, 0, 0, w.col};
  return {ItemKind::Char, b, 0, 1, w.col};
}

LineItem RunItem(LineWalk& w) {
  ReadRun(*w.doc, w.s, w.p, w.normalAttr);
  return {ItemKind::Run, w.s.RunChar, w.s.RunAttr, w.s.RunCount, w.col};
}

// The item of the next stored byte; false for a phrase code, whose
// characters come next.
bool ByteItem(LineWalk& w, LineItem& item) {
  const Byte b = ByteAt(*w.doc, w.p++);
  if (w.prefixLeft > 0) {
    --w.prefixLeft;
    item = {ItemKind::Prefix, b, 0, 0, w.col};
  } else if (IsEmphasisCode(b)) {
    item = {ItemKind::Emphasis, b, 0, 0, w.col};
  } else if (b == kTab) {
    item = {ItemKind::Tab, ' ', 0, kTabWidth, w.col};
  } else if (IsPhraseByte(w, b)) {
    w.phrase = w.doc->phrases->entries[b - kFirstPhrase].view();
    return false;
  } else {
    item = Plain(w, b);
  }
  return true;
}

// Items whose characters have columns on the page, one column each.
bool HasColumns(const LineItem& item) {
  return item.kind == ItemKind::Char || item.kind == ItemKind::Tab || item.kind == ItemKind::Run;
}

}  // namespace

LineWalk WalkLine(const Document& d, LineNo line, Byte normalAttr) {
  LineWalk w;
  w.doc = &d;
  w.normalAttr = normalAttr;
  w.p = LineStart(d, line);
  ClassifyLine(d, w.s, w.p);
  w.s.RunAttr = normalAttr;
  w.s.RunChar = ' ';
  if (w.s.RunLine) {
    ++w.p;  // the marker
    return w;
  }
  w.s.LiteralLine = d.header->PhraseCoded != 0 && ByteAt(d, w.p) == kLiteralMark;
  if (w.s.LiteralLine) ++w.p;
  w.prefixLeft = PrefixLength(d, w.p);
  w.col = d.header->LeftMargin;
  return w;
}

bool NextItem(LineWalk& w, LineItem& item) {
  for (;;) {
    if (!w.phrase.empty()) {
      item = Plain(w, static_cast<Byte>(w.phrase.front()));
      w.phrase.remove_prefix(1);
      break;
    }
    if (ByteAt(*w.doc, w.p) == kLineEnd) return false;
    if (w.s.RunLine) {
      item = RunItem(w);
      break;
    }
    if (ByteItem(w, item)) break;
  }
  w.col += item.width;
  return true;
}

std::size_t TextLength(const LineItem& item, bool keepControls) {
  switch (item.kind) {
    case ItemKind::Run:
    case ItemKind::Tab:
      return static_cast<std::size_t>(item.width);
    case ItemKind::Emphasis:
      return keepControls ? 1 : 0;
    default:
      return 1;
  }
}

ColumnSpan TextColumns(const Document& d, LineNo line, std::size_t first, std::size_t count) {
  ColumnSpan span;
  const std::size_t end = first + count;
  LineWalk w = WalkLine(d, line, 0);
  std::size_t at = 0;  // where the item's characters begin in the text
  for (LineItem item; at < end && NextItem(w, item); at += TextLength(item, false)) {
    const std::size_t from = std::max(at, first);
    const std::size_t to = std::min(at + TextLength(item, false), end);
    if (!HasColumns(item) || from >= to) continue;
    if (span.from == span.to) span.from = item.col + static_cast<int>(from - at);
    span.to = item.col + static_cast<int>(to - at);
  }
  return span;
}

}  // namespace tome
