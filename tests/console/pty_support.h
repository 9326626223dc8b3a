// A pseudo-terminal for the terminal back end's tests: the back end gets
// its slave side as it would a real terminal (one that is not the test's
// controlling terminal, so a hang-up sends no SIGHUP), and the test reads
// what it wrote and looks at its modes from the master side.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace tome::test {

class Pty {
 public:
  explicit Pty(int rows = 25, int cols = 80);
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  int slave() const { return slave_; }
  const std::string& slaveName() const { return slaveName_; }
  // The bytes written to the terminal since the last call.
  std::string Output();
  // The terminal's modes now.
  termios Modes() const;
  // Types bytes on the terminal's keyboard.
  void Type(std::string_view bytes);
  // Hangs the terminal up, as a closed terminal window does.
  void HangUp();

 private:
  int master_ = -1, slave_ = -1;
  std::string slaveName_;
};

// A terminal's modes as stty names them, those a program gives back: "icanon
// echo onlcr" for a cooked one.
std::string ModeNames(const termios& modes);

}  // namespace tome::test
