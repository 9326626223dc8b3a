// Building test documents in memory.
#include "support/doc_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "doc/large.h"

#include "viewer/modal.h"
#include "viewer/start.h"

namespace tome::test {

// Sets the header fields up before a test adds anything. Every phrase gets the same text, so a
// test that looks at a particular phrase must give it its own with SetPhrase.
TestDocument::TestDocument() {
  DocHeader& h = *header;
  h.SchemeNumber = 0;
  h.DocBarAttr = 0x70;
  h.DocNormalAttr = 0x07;
  h.DocBoldAttr = 0x0E;
  h.DocItalicAttr = 0x0A;
  h.DocUnderlineAttr = 0x0F;
  h.DocMenuAttr = 0x1F;
  h.DocMenuHighlightAttr = 0x70;
  h.MenuStyle = 1;
  h.OutputPermission = 2;
  h.PageBreakChar = 0x1E;
  for (int k = 0; k < static_cast<int>(kPhraseCount); ++k) SetPhrase(k, "zz");
}

namespace {

// The header's small-form index keeps what fits in it.
void SetHeaderStart(DocHeader& h, std::size_t index, std::size_t at) {
  // An index past the array is dropped silently; starts_ still keeps that offset, and View() then
  // builds the large form from it.
  if (index < kMaxLines) h.LineStart[index].set(static_cast<Word>(at));
}

}  // namespace

LineNo TestDocument::AddLine(std::string_view bytes) {
  const LineNo line = ++lines_;
  header->LineCount.set(static_cast<Word>(line));
  SetHeaderStart(*header, line - 1, text.size());
  starts_.push_back(static_cast<LineNo>(text.size()));
  text.insert(text.end(), bytes.begin(), bytes.end());
  text.push_back(kLineEnd);
  return line;
}

void TestDocument::AddNumberedLines(int count) {
  while (lines_ < static_cast<LineNo>(count)) AddLine("Line " + std::to_string(lines_ + 1));
}

void TestDocument::AddMenuScreenLine(std::string_view bytes) {
  DocHeader& h = *header;
  h.MenuScreen = 1;
  // Menu-screen lines take the slots after the document's: with 10 lines and 2 menu lines, the
  // next goes to slot 12. lines_ does not move, so a later AddLine would reuse slot 10; add all
  // document lines first.
  SetHeaderStart(h, lines_ + h.MenuScreenLines, text.size());
  ++h.MenuScreenLines;
  starts_.push_back(static_cast<LineNo>(text.size()));
  text.insert(text.end(), bytes.begin(), bytes.end());
  text.push_back(kLineEnd);
}

void TestDocument::SetTitle(std::string_view title) {
  header->DocTitle.assign(title);
}

// Titles and starts have separate counters, so they share an index only while no untitled section
// comes before a titled one.
void TestDocument::AddTitledSection(std::string_view title, LineNo line) {
  header->SectionTitles[header->SectionTitleCount++].assign(title);
  AddSection(line);
}

void TestDocument::AddSection(LineNo line) {
  header->SectionStart[header->SectionCount++].set(static_cast<Word>(line));
  sections_.push_back(line);
}

void TestDocument::AddInfoLine(std::string_view line) {
  header->InfoLines[header->InfoLineCount++].assign(line);
}

void TestDocument::AddHeading(std::string_view line) {
  header->MenuHeadingLines[header->MenuHeadingCount++].assign(line);
}

void TestDocument::SetPhrase(int k, std::string_view chars) {
  phrases->entries[k].assign(chars);
}

Document TestDocument::View() {
  // Both limits are inclusive, and starts_ counts the menu-screen lines too.
  if (!large && text.size() <= kMaxTextBytes && starts_.size() <= kMaxLines)
    return Document{header.get(), text.data(), text.size(), phrases.get()};
  // The header's own index left 0, as tome-build leaves it.
  largeHeader_ = std::make_unique<DocHeader>(*header);
  largeHeader_->LineCount.set(0);
  for (LeWord& w : largeHeader_->LineStart) w.set(0);
  for (LeWord& w : largeHeader_->SectionStart) w.set(0);
  LargeHead head{};
  std::memcpy(head.magic, kLargeMagic, sizeof kLargeMagic);
  head.version.set(kLargeVersion);
  // Document lines only, though the table of starts below also holds the menu-screen lines.
  head.lineCount.set(lines_);
  head.textBytes.set(static_cast<std::uint32_t>(text.size()));
  block_.assign(reinterpret_cast<const Byte*>(&head), reinterpret_cast<const Byte*>(&head + 1));
  // The block is the head, the line starts, the section lines, then the text, with 4 bytes an
  // entry: 4 starts and 2 sections put 24 bytes between head and text.
  for (const std::vector<LineNo>* table : {&starts_, &sections_}) {
    for (LineNo v : *table) {
      LeLong w;
      w.set(v);
      block_.insert(block_.end(), w.b, w.b + 4);
    }
  }
  block_.insert(block_.end(), text.begin(), text.end());
  // The header belongs to this object, and another large View() replaces it, so an earlier
  // Document must not be used after that.
  Document d{largeHeader_.get(), nullptr, 0, phrases.get()};
  const std::string fault = OpenLargeBlock(block_, *largeHeader_, d);
  EXPECT_EQ(fault, "");
  return d;
}

void RecordingBackend::Present(const Console& c) {
  shown.push_back(c.cells);
  cursors.push_back({c.cursorCol, c.cursorRow, c.cursorStart, c.cursorEnd});
  HeadlessBackend::Present(c);
}

void RecordingBackend::WriteLent(int col, int row, Byte attr, std::string_view text) {
  char where[32];
  // Attribute 1Fh at column 3, row 2 with "Hi" is logged as "write 3,2 1F Hi".
  std::snprintf(where, sizeof where, "write %d,%d %02X ", col, row, attr);
  lent.push_back(where + std::string(text));
}

namespace {

// Frames are as wide as the back end's terminal.
std::string FrameRow(const std::vector<Cell>& cells, int row, Byte Cell::*field, int cols) {
  std::string bytes;
  for (int col = 0; col < cols; ++col) {
    // Rows count from 1, columns here from 0: at 80 columns, row 2 begins at cell 80.
    bytes += static_cast<char>(cells[static_cast<std::size_t>((row - 1) * cols + col)].*field);
  }
  return bytes;
}

const std::vector<Cell>& Frame(const RecordingBackend& b, int frame) {
  const int n = static_cast<int>(b.shown.size());
  // With 3 frames, -1 gives index 2. A frame out of range either way makes at() throw.
  return b.shown.at(static_cast<std::size_t>(frame < 0 ? n + frame : frame));
}

}  // namespace

std::string RecordingBackend::ShownRow(int frame, int row) const {
  // Rows are cut by the present cols, so the frame must have been shown at that width.
  return FrameRow(Frame(*this, frame), row, &Cell::ch, cols);
}

std::string RecordingBackend::ShownAttrs(int frame, int row) const {
  return FrameRow(Frame(*this, frame), row, &Cell::attr, cols);
}

void OpenDocument(Viewer& r, TestDocument& doc, HeadlessBackend& backend) {
  r.doc = doc.View();
  InitConsole(r.console, backend);
}

template <>
Viewer& ViewerSession::Start() {
  Open();
  StartPage(*reader);
  return *reader;
}

void StartPage(Viewer& r) {
  // Nothing is drawn when StartView returns false.
  if (StartView(r)) Redraw(r);
}

std::string Letters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

std::string Cols(const Console& c, int row, int col, int count) {
  // Columns count from 1; a count running past the row's end gives a shorter string.
  return RowText(c, row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(count));
}

}  // namespace tome::test
