// A back end without a terminal: keys come from a script, and every cell,
// attribute and the cursor stay readable in the Console. Used by the tests.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/console.h"

namespace tome {

// Thrown by WaitInput when the script has no key left, so that a test whose
// script is too short fails instead of hanging.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(int rows = 25, bool colour = true) : rows_(rows), colour_(colour) {}

  void PushKey(Byte ch);         // a plain key (character byte)
  void PushExtended(Byte scan);  // a key without a character
  void Push(Key key);            // any event: a key, a mouse report...
  void PushText(std::string_view text);
  void PushResize(int rows, int width = kScreenCols);  // the terminal's new size
  void PushBreak();                                    // SIGINT, SIGTERM or SIGHUP arrived
  void PushQuit();                                     // Q at the too-small notice
  void PushEvent(const Key& event);
  std::size_t Pending() const { return script_.size(); }

  int presents = 0;        // how often Present was called
  int delayedMs = 0;       // the time Delay was asked to let pass, in all
  int bells = 0;           // how often the bell sounded
  int cols = kScreenCols;  // the terminal's width

  int Rows() override { return rows_; }
  int Cols() override { return cols; }
  bool Colour() override { return colour_; }
  void Present(const Console&) override { ++presents; }
  std::optional<Key> PollInput() override;
  Key WaitInput() override;  // throws ScriptExhausted on an empty script
  // No time passes.
  void Delay(int ms) override { delayedMs += ms; }
  void Bell() override { ++bells; }

 private:
  std::deque<Key> script_;
  int rows_;
  bool colour_;
};

// The characters of row `row` (a byte a column, code page 437).
std::string RowText(const Console& c, int row);
// The attributes of row `row`, a byte a column.
std::string RowAttrs(const Console& c, int row);

}  // namespace tome
