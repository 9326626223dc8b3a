// A terminal wider than 80 columns: the page runs to its last column, where
// lines are cut and the right marker stands; both bars span it. At 80 the
// screens are those of the other tests.
#include <gtest/gtest.h>

#include "support/doc_support.h"
#include "viewer/bars.h"
#include "viewer/page.h"

namespace tome::test {
namespace {

constexpr char kRight = '\xAF';
constexpr char kLeft = '\xAE';
constexpr int kWidths[] = {81, 120, 160};

std::string Blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

// A viewer on a terminal `cols` wide whose document is `lines`.
struct WideSession : ViewerSession {
  WideSession(int cols, std::initializer_list<std::string> lines) {
    backend.cols = cols;
    doc.SetTitle("Manual");
    for (const std::string& line : lines) doc.AddLine(line);
    Start();
  }
  std::string Drawn(Word line, int hscroll) {
    reader->view.HScroll = static_cast<Byte>(hscroll);
    DrawLine(*reader, line, 2);
    return Row(2);
  }
};

struct LineCase {
  const char* name;
  int extra;  // the line's length beyond the screen's width
  int hscroll;
  // The row expected at width w, from the line drawn.
  std::string (*shown)(const std::string& line, int w);
};

const LineCase kLineCases[] = {
    {"FillsTheRowWithoutAMarker", 0, 0, [](const std::string& l, int) { return l; }},
    {"OneMoreIsCutWithTheMarkerInTheLastColumn", 1, 0,
     [](const std::string& l, int w) { return l.substr(0, w - 1) + kRight; }},
    {"ShortLineIsBlankToTheLastColumn", -70, 0,
     [](const std::string& l, int w) { return l + Blanks(w - static_cast<int>(l.size())); }},
    {"ShiftedByATabBothMarkers", 20, 8,
     [](const std::string& l, int w) { return kLeft + l.substr(9, w - 2) + kRight; }},
    {"ShiftedToItsEndTheRestBlank", 20, 30,
     [](const std::string& l, int w) {
       return kLeft + l.substr(31) + Blanks(w - static_cast<int>(l.size()) + 30);
     }},
};

TEST(WideScreen, LinesRunToTheLastColumn) {
  for (int w : kWidths) {
    for (const LineCase& k : kLineCases) {
      const std::string line = Letters(w + k.extra);
      WideSession s(w, {line});
      EXPECT_EQ(s.Drawn(1, k.hscroll), k.shown(line, w)) << k.name << " at " << w;
    }
  }
}

TEST(WideScreen, TextBlanksBeyondTheLastColumnShowNoMarker) {
  for (int w : kWidths) {
    WideSession s(w, {Letters(w) + "    "});
    EXPECT_EQ(s.Drawn(1, 0), Letters(w)) << w;
  }
}

// The keys stay at the right end of the title bar; the instruction bar's
// text stands as on 80 columns and its colour runs on to the last column.
TEST(WideScreen, BothBarsSpanTheWidth) {
  WideSession narrow(80, {"text"});
  const std::string instructions = narrow.Row(25);
  const Byte bar = narrow.reader->colours.BarAttr;
  for (int w : kWidths) {
    WideSession s(w, {"text"});
    const std::string keys = " <H>elp, <I>nfo ";
    EXPECT_EQ(s.Row(1), "Manual" + Blanks(w - 6 - static_cast<int>(keys.size())) + keys) << w;
    EXPECT_EQ(s.Row(25), instructions + Blanks(w - 80)) << w;
    for (int row : {1, 25}) {
      EXPECT_EQ(s.Attrs(row), std::string(static_cast<std::size_t>(w), static_cast<char>(bar)))
          << "row " << row << " at " << w;
    }
  }
}

TEST(WideScreen, TheSectionTitleStaysBetweenTheDocumentTitleAndTheKeys) {
  for (int w : kWidths) {
    ViewerSession s;
    s.backend.cols = w;
    s.doc.SetTitle("Guide");
    s.doc.AddNumberedLines(50);
    s.doc.AddTitledSection("Intro", 1);
    Viewer& r = s.Start();
    r.start.HelpFileFound = true;
    DrawInstructionBar(r);
    const std::string row = s.Row(1);
    const std::size_t at = row.find("\x15-Intro");
    ASSERT_NE(at, std::string::npos) << w;
    // Centred in the room, which ends where it did plus the added columns.
    EXPECT_EQ(static_cast<int>(at) + 1, CentredColumn(8, 60 + w - 80, 7)) << w;
    EXPECT_EQ(row.substr(static_cast<std::size_t>(w) - 20), " F1, <M>enu, <I>nfo ") << w;
  }
}

}  // namespace
}  // namespace tome::test
