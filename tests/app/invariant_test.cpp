// After every command of the two key tables, from a few start states, the
// state is settled (bringing the marked block up to date changes nothing of
// the whole state) and the screen is the one a fresh draw of that state gives
// on a second reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "support/start_support.h"
#include "support/state_snapshot.h"
#include "viewer/bars.h"
#include "viewer/page.h"
#include "viewer/view.h"

namespace tome::test {
namespace {

// Lines "Line N" and letters, some of them past column 80.
void Lines(TestDocument& doc) {
  doc.SetTitle("Invariants");
  for (int n = 1; n <= 300; ++n) doc.AddLine("Line " + std::to_string(n) + " " + Letters(n % 170));
}

void WithBlockLimit(TestDocument& doc) {
  Lines(doc);
  doc.header->OutputPermission = 3;
  doc.header->MaxBlockLines.set(30);
}

// Titles short and as long as they may be, under a title as long as it may be.
void WithSections(TestDocument& doc) {
  Lines(doc);
  doc.SetTitle("A manual of thirty characters");
  doc.AddTitledSection("One", 1);
  doc.AddTitledSection("A section title forty characters long ..", 40);
  doc.AddTitledSection("Three", 80);
  doc.AddSection(150);  // a section without a title of its own
}

struct StartState {
  const char* name;
  void (*document)(TestDocument&);
  std::vector<Key> keys;  // from the first page to the state
};

const Key kPgDn = Extended(key::kPgDn), kPgUp = Extended(key::kPgUp);

const StartState kStates[] = {
    {"a bookmark behind", Lines, {Plain('s'), kPgDn, kPgDn}},
    {"marking below the anchor", Lines, {Plain('b'), kPgDn, kPgDn}},
    {"marking above the anchor", Lines, {kPgDn, kPgDn, kPgDn, kPgDn, Plain('b'), kPgUp}},
    {"a block at its limit", WithBlockLimit, {Plain('b'), kPgDn, kPgDn}},
    {"shifted sideways", Lines, {Plain(key::kTab), Plain(key::kTab), Extended(key::kRight)}},
    {"sections", WithSections, {Plain('+'), kPgDn}},
    {"sections, marking", WithSections, {Plain('b'), Plain('+'), Plain('+')}},
};

// A reader in the start state; a menu at start-up takes its first entry.
std::unique_ptr<Session> Reach(const StartState& state) {
  auto s = std::make_unique<Session>();
  state.document(s->doc);
  if (s->doc.header->SectionTitleCount > 1) s->backend.PushKey(key::kEnter);
  Reader& r = s->Start();
  for (Key k : state.keys) RunCommandKey(r, k);
  return s;
}

// The screen a second reader draws from the state alone: a blank screen as
// start-up clears it, both bars, the page and the position.
std::vector<Cell> FreshScreen(Session& s) {
  RecordingBackend backend(ScreenRows(*s.reader));
  auto fresh = MakeReader(s.doc, backend);
  const Reader& from = *s.reader;
  Reader& r = *fresh;
  r.view = from.view;
  r.colours = from.colours;
  r.start = from.start;
  r.help = from.help;
  r.output.search = from.output.search;
  r.MarginText = from.MarginText;
  r.settings = from.settings;
  r.menu = from.menu;
  FillRect(r.console, 1, 1, kScreenCols, ScreenRows(r), 7, 0, ' ');
  DrawInstructionBar(r);
  RedrawPage(r);
  return r.console.cells;
}

std::string RowsThatDiffer(const std::vector<Cell>& shown, const std::vector<Cell>& fresh) {
  std::string text;
  for (std::size_t i = 0; i < shown.size(); i += kScreenCols) {
    if (std::equal(&shown[i], &shown[i] + kScreenCols, &fresh[i])) continue;
    std::string a, b;
    for (std::size_t k = i; k < i + kScreenCols; ++k) {
      a += static_cast<char>(shown[k].ch);
      b += static_cast<char>(fresh[k].ch);
    }
    text += "\nrow " + std::to_string(i / kScreenCols + 1) + ":\n  " + a + "\n  " + b;
  }
  return text;
}

TEST(Invariants, AfterEveryCommandTheStateIsSettledAndTheScreenFresh) {
  for (const StartState& state : kStates) {
    for (Key command : CommandKeys()) {
      auto s = Reach(state);
      Reader& r = *s->reader;
      // Answers for the windows and questions a command opens: Esc closes
      // them, and in the menu asks to quit, N declines, C cancels the menu.
      for (Byte answer : {key::kEsc, Byte{'N'}, Byte{'C'}}) s->backend.PushKey(answer);
      RunCommandKey(r, command);
      std::ostringstream what;
      what << state.name << ", key ";
      PrintTo(command, &what);
      ASSERT_FALSE(ExitRequested(r)) << what.str();

      const std::string before = Snapshot(r);
      const ViewState settled = r.view;
      UpdateMarkedBlock(r);
      EXPECT_EQ(Snapshot(r), before) << what.str() << ": the state was not settled";
      r.view = settled;

      const std::vector<Cell> fresh = FreshScreen(*s);
      EXPECT_TRUE(r.console.cells == fresh) << what.str() << RowsThatDiffer(r.console.cells, fresh);
      EXPECT_EQ(r.console.cursorStart | r.console.cursorEnd, 0) << what.str() << ": cursor shown";
      EXPECT_EQ(r.console.PopupDepth, 0) << what.str();
    }
  }
}

}  // namespace
}  // namespace tome::test
