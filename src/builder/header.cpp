// Filling the header record and the phrase table.
#include <algorithm>

#include "builder/blocks.h"

namespace tome {

namespace {

// Fills the header record, section table, line index and phrase table from a manual, its coded
// phrases and its laid-out text. MakeBlocks first decides between the small and the large form,
// since the section and line steps read that choice to pick fixed header arrays or the separate
// vectors. Counts are cut to the capacity of their tables before they are stored. DocumentOf then
// gives a view over the finished blocks.
void PutSettings(const Manual& m, DocHeader& h) {
  h.LeftMargin = m.margin;
  h.SchemeNumber = m.scheme;
  h.DocBarAttr = m.colours[0];
  h.DocNormalAttr = m.colours[1];
  h.DocBoldAttr = m.colours[2];
  h.DocItalicAttr = m.colours[3];
  h.DocUnderlineAttr = m.colours[4];
  h.DocMenuAttr = m.menuColours[0];
  h.DocMenuHighlightAttr = m.menuColours[1];
  h.DocTitle.assign(m.title);
  h.MenuStyle = m.menuStyle;
  h.OutputPermission = static_cast<Byte>(m.output);
  h.MaxBlockLines.set(m.maxBlockLines);
  h.PageBreakChar = m.pageBreak;
}

// Each count is cut before the cast to a byte, and the same cut number bounds the copy, so the
// header never announces a line it does not hold.
void PutTextLines(const Manual& m, DocHeader& h) {
  std::size_t headings = std::min(m.headings.size(), kMaxHeadingLines);
  h.MenuHeadingCount = static_cast<Byte>(headings);
  for (std::size_t i = 0; i < headings; ++i) h.MenuHeadingLines[i].assign(m.headings[i]);
  std::size_t infos = std::min(m.infos.size(), kMaxInfoLines);
  h.InfoLineCount = static_cast<Byte>(infos);
  for (std::size_t i = 0; i < infos; ++i) h.InfoLines[i].assign(m.infos[i]);
}

void PutSections(const Manual& m, DocBlocks& b) {
  DocHeader& h = *b.header;
  std::size_t count = std::min(m.sections.size(), kMaxSections), titled = 0;
  h.SectionCount = static_cast<Byte>(count);
  if (b.large) b.sectionStarts.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const ManualSection& s = m.sections[i];
    // The manual counts lines from 0, the stored table from 1: a section with firstLine 0 is
    // stored as 1.
    const std::size_t line = s.firstLine + 1;
    if (b.large)
      b.sectionStarts[i].set(static_cast<LineNo>(line));
    else
      h.SectionStart[i].set(static_cast<Word>(line));
    // Titles are packed, not indexed by section: if sections 0 and 2 are titled and 1 is not,
    // their titles take slots 0 and 1.
    if (s.titled && titled < kMaxTitledSections) h.SectionTitles[titled++].assign(s.title);
  }
  h.SectionTitleCount = static_cast<Byte>(titled);
}

void PutLineIndex(const Manual& m, const TextLayout& layout, DocBlocks& b) {
  DocHeader& h = *b.header;
  const std::size_t most = b.large ? kMaxLargeLines : kMaxLines;
  std::size_t lines = std::min(m.lines.size(), most);
  std::size_t all = std::min(layout.start.size(), most);
  h.MenuScreen = m.hasMenuScreen ? 1 : 0;
  // layout.start lists the document's lines first and the menu screen's after them, so what
  // exceeds the document's lines belongs to the menu screen.
  h.MenuScreenLines = static_cast<Byte>(std::min(all - lines, kMaxMenuScreenLines));
  if (b.large) {
    b.lineCount = static_cast<LineNo>(lines);
    b.lineStarts.resize(lines + h.MenuScreenLines);
    for (std::size_t i = 0; i < b.lineStarts.size(); ++i)
      b.lineStarts[i].set(static_cast<LineNo>(layout.start[i]));
    return;
  }
  h.LineCount.set(static_cast<Word>(lines));
  // An offset past a word is held at 0xFFFF; the cast alone would wrap 65536 to 0.
  for (std::size_t i = 0; i < all; ++i)
    h.LineStart[i].set(static_cast<Word>(std::min<std::size_t>(layout.start[i], 0xFFFF)));
}

}  // namespace

DocBlocks MakeBlocks(const Manual& m, const CodedManual& coded, const TextLayout& layout) {
  DocBlocks b;
  *b.header = DocHeader{};
  // Must come before PutSections and PutLineIndex, which branch on it. The line count tested here
  // includes the menu-screen lines.
  b.large = !FitsSmallForm(layout.text.size(), layout.start.size());
  PutSettings(m, *b.header);
  PutTextLines(m, *b.header);
  PutSections(m, b);
  PutLineIndex(m, layout, b);
  b.header->PhraseCoded = coded.phraseCoded ? 1 : 0;
  for (std::size_t k = 0; k < kPhraseCount && k < coded.phrases.size(); ++k)
    b.phrases.entries[k].assign(coded.phrases[k]);
  b.text = layout.text.substr(0, b.large ? kMaxLargeTextBytes : kMaxTextBytes);
  return b;
}

// The result points into b and owns none of it, so b must outlive it with its text and vectors
// unchanged.
Document DocumentOf(const DocBlocks& b) {
  Document d{b.header.get(), reinterpret_cast<const Byte*>(b.text.data()), b.text.size(),
             &b.phrases};
  if (b.large)
    d.large = {b.lineStarts.data(), b.sectionStarts.data(), b.lineCount, b.lineStarts.size(), {}};
  return d;
}

}  // namespace tome
