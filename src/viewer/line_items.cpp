// The item walk of a coded line for the page display.
#include "viewer/line_items.h"

namespace tome {

namespace {

// Splits a coded line into drawable items, with the position held in the cursor and the line's
// kind in r.decode, which must be classified beforehand. A phrase code loads its expansion into
// the cursor, and later calls hand that out a character at a time before reading on. A run's width
// stays in r.decode, so ItemWidth must be asked before the next run is read.
bool IsPhraseByte(const Reader& r, Byte b) {
  return Header(r).PhraseCoded != 0 && !r.decode.LiteralLine && IsPhraseCode(b);
}

LineItem PlainItem(const Reader& r, Byte b) {
  if (b == Header(r).PageBreakChar) return {ItemKind::PageBreak, b};
  return {ItemKind::Char, b};
}

LineItem PhraseItem(Reader& r, LineCursor& c) {
  if (c.phrase.empty()) return {};
  const Byte b = static_cast<Byte>(c.phrase.front());
  c.phrase.remove_prefix(1);
  // Phrase characters skip the emphasis and tab tests, so such bytes come out as plain characters
  // here.
  return PlainItem(r, b);
}

}  // namespace

bool AtLineEnd(const Reader& r, const LineCursor& c) {
  // A phrase may be the line's last code, so its remaining characters come before the line end.
  return c.phrase.empty() && ByteAt(r.doc, c.p) == kLineEnd;
}

LineItem NextItem(Reader& r, LineCursor& c) {
  if (!c.phrase.empty()) return PhraseItem(r, c);
  if (r.decode.RunLine) {
    ReadRun(r.doc, r.decode, c.p, r.colours.NormalAttr);
    return {ItemKind::Run, 0};
  }
  const Byte b = ByteAt(r.doc, c.p++);
  if (IsEmphasisCode(b)) return {ItemKind::Emphasis, b};
  if (b == kTab) return {ItemKind::Tab, b};
  if (IsPhraseByte(r, b)) {
    c.phrase = r.doc.phrases->entries[b - kFirstPhrase].view();
    return PhraseItem(r, c);
  }
  return PlainItem(r, b);
}

int ItemWidth(const Reader& r, const LineItem& item) {
  switch (item.kind) {
    case ItemKind::Run:
      return r.decode.RunCount;
    case ItemKind::Tab:
      return 8;
    case ItemKind::Char:
      return 1;
    default:
      return 0;
  }
}

}  // namespace tome
