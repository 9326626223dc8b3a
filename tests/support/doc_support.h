// Small documents built in memory, and viewers on the headless back end.
// (Readers started as main starts them: support/start_support.h.)
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/headless.h"
#include "support/key_support.h"
#include "viewer/reader.h"

namespace tome::test {

// A document assembled line by line; View() hands it to a reader. Build it
// completely before calling View(): the reader points into the text. Past
// the small form's limits, or with `large` set, View() gives the large form,
// its block made as tome-build makes it, so the reader reads none of the
// header's line index.
struct TestDocument {
  std::unique_ptr<DocHeader> header = std::make_unique<DocHeader>();
  std::vector<Byte> text;
  std::unique_ptr<PhraseTable> phrases = std::make_unique<PhraseTable>();
  bool large = false;

  TestDocument();
  // A document line, stored as given with its 0Dh; returns its number.
  LineNo AddLine(std::string_view bytes);
  // Lines "Line 1", "Line 2", ... up to count lines in all.
  void AddNumberedLines(int count);
  // A line of the custom menu screen, stored after the document lines.
  void AddMenuScreenLine(std::string_view bytes);
  void SetTitle(std::string_view title);
  void AddTitledSection(std::string_view title, LineNo line);
  void AddSection(LineNo line);
  void AddInfoLine(std::string_view line);
  void AddHeading(std::string_view line);
  void SetPhrase(int k, std::string_view chars);
  LineNo Lines() const { return lines_; }
  Document View();

 private:
  LineNo lines_ = 0;
  std::vector<LineNo> starts_, sections_;  // menu-screen lines last
  std::unique_ptr<DocHeader> largeHeader_;
  std::vector<Byte> block_;
};

// Points a new reader at the document, on a fresh headless console.
void OpenDocument(Viewer& r, TestDocument& doc, HeadlessBackend& backend);

// A reader on a fresh headless console showing the document: a Viewer, or
// the app's Reader.
template <typename R>
std::unique_ptr<R> MakeReaderOf(TestDocument& doc, HeadlessBackend& backend) {
  auto r = std::make_unique<R>();
  OpenDocument(*r, doc, backend);
  return r;
}

// Where the cursor stood and how it looked (start and end line 0: hidden).
struct ShownCursor {
  Byte col = 0, row = 0, start = 0, end = 0;
  bool operator==(const ShownCursor&) const = default;
};

// The headless back end keeping every screen it was asked to show: what the
// user saw while each key was awaited.
struct RecordingBackend : HeadlessBackend {
  using HeadlessBackend::HeadlessBackend;
  std::vector<std::vector<Cell>> shown;
  std::vector<ShownCursor> cursors;  // one for each screen shown
  int shutdowns = 0;                 // how often the terminal was given back
  // The terminal lent to a child and taken back, and what was said on it
  // meanwhile: "suspend", "clear HEADING", "write COL,ROW ATTR TEXT" (ATTR
  // in hex), "keys", "resume".
  std::vector<std::string> lent;
  void Present(const Console& c) override;
  void Shutdown() override { ++shutdowns; }
  void Suspend() override { lent.push_back("suspend"); }
  void Resume() override { lent.push_back("resume"); }
  void ClearLent(std::string_view heading) override {
    lent.push_back("clear " + std::string(heading));
  }
  void WriteLent(int col, int row, Byte attr, std::string_view text) override;
  void TakeKeys() override { lent.push_back("keys"); }
  // Row `row` of screen `frame` (negative: counted from the last).
  std::string ShownRow(int frame, int row) const;
  std::string ShownAttrs(int frame, int row) const;
};

// A document, a back end and a reader, as most tests want them.
template <typename R>
struct BasicSession {
  TestDocument doc;
  RecordingBackend backend;
  std::unique_ptr<R> reader;

  explicit BasicSession(int rows = 25, bool colour = true) : backend(rows, colour) {}
  // Makes the reader; the document must be complete.
  R& Open() {
    reader = MakeReaderOf<R>(doc, backend);
    return *reader;
  }
  // Makes the reader and runs start-up: a Viewer's own (StartPage), or for
  // the app's Reader the app's with no help file (start_support.h).
  R& Start();
  std::string Row(int row) const { return RowText(reader->console, row); }
  std::string Attrs(int row) const { return RowAttrs(reader->console, row); }
  Cell At(int col, int row) const { return CellAt(reader->console, col, row); }
};

// The viewer alone, for the viewer's tests.
using ViewerSession = BasicSession<Viewer>;
template <>
Viewer& ViewerSession::Start();

// The viewer's start-up and the first page, as a document without a section
// menu starts; nothing of the layers above the viewer.
void StartPage(Viewer& r);

// Text of n characters "abcdefghij..." repeating.
std::string Letters(int n);
// The characters of row `row` from col for count columns.
std::string Cols(const Console& c, int row, int col, int count);

}  // namespace tome::test
