// A console on the headless back end, and ways to look at its screen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "support/headless.h"
#include "support/key_support.h"

namespace tome {

// Runs a hook each time the console starts to wait, to see the screen as
// the user would at that moment.
class WatchedBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  std::function<void()> onWait;
  Key WaitInput() override {
    if (onWait) onWait();
    return HeadlessBackend::WaitInput();
  }
};

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { InitConsole(c, backend); }
  void UseDisplay(int rows, bool colour) {
    backend = WatchedBackend(rows, colour);
    InitConsole(c, backend);
  }
  // Every cell different, so that a misplaced copy shows.
  void FillPattern() {
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
      c.cells[i] = Cell{static_cast<Byte>('!' + i % 90), static_cast<Byte>(i % 251)};
    }
  }
  std::string Text(int col, int row, int length) const {
    return RowText(c, row).substr(static_cast<std::size_t>(col - 1),
                                  static_cast<std::size_t>(length));
  }

  WatchedBackend backend;
  Console c;
};

}  // namespace tome
