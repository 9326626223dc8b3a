// The terminal back end on a pseudo-terminal: what it leaves to child
// programs, and how it gives the terminal back however the program ends.
#include "console/terminal.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "console/pty_support.h"
#include "platform/descriptors_support.h"

namespace tome {
namespace {

TEST(Terminal, AChildProgramGetsNoCopyOfTheTerminal) {
  test::Pty pty;
  auto backend = MakeTerminalBackend({pty.slave(), pty.slave(), "xterm-256color"});
  ASSERT_TRUE(backend);
  backend->Suspend();
  std::map<int, std::string> fds = test::ChildDescriptors();
  backend->Resume();
  backend->Shutdown();
  ASSERT_TRUE(fds.count(1)) << "the child listed its descriptors";
  for (const auto& [fd, target] : fds) EXPECT_NE(target, pty.slaveName()) << "descriptor " << fd;
}

}  // namespace
}  // namespace tome
