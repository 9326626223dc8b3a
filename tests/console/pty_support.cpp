/*
 * Opens a pseudo-terminal pair and drives it from the master side, while the code under test uses
 * the slave. Type feeds the slave's input, Output drains what was written to it, and Modes reads
 * its settings through the slave descriptor. HangUp closes the master, after which Output returns
 * an empty string.
 */
#include "console/pty_support.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/files.h"

namespace tome::test {

Pty::Pty(int rows, int cols) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  // The slave can't be opened until grantpt and unlockpt have succeeded.
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  slaveName_ = ptsname(master_);
  slave_ = open(slaveName_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) throw std::runtime_error("cannot open " + slaveName_);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &size);
  // Non-blocking reads let Output stop once nothing is waiting, instead of hanging the test.
  fcntl(master_, F_SETFL, O_NONBLOCK);
}

Pty::~Pty() {
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

std::string Pty::Output() {
  std::string out;
  char buffer[4096];
  for (ssize_t n; master_ >= 0 && (n = read(master_, buffer, sizeof buffer)) > 0;) {
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

termios Pty::Modes() const {
  termios modes{};
  tcgetattr(slave_, &modes);
  return modes;
}

void Pty::Type(std::string_view bytes) {
  if (!WriteAll(master_, bytes).ok()) throw std::runtime_error("cannot type on the pty");
}

void Pty::HangUp() {
  close(master_);
  // Marks the master as closed, so the destructor doesn't close the same descriptor number twice.
  master_ = -1;
}

std::string ModeNames(const termios& modes) {
  const struct {
    const char* name;
    tcflag_t termios::*field;
    tcflag_t bit;
  } kModes[] = {
      {"icanon", &termios::c_lflag, ICANON}, {"echo", &termios::c_lflag, ECHO},
      {"isig", &termios::c_lflag, ISIG},     {"icrnl", &termios::c_iflag, ICRNL},
      {"ixon", &termios::c_iflag, IXON},     {"opost", &termios::c_oflag, OPOST},
      {"onlcr", &termios::c_oflag, ONLCR},   {"iexten", &termios::c_lflag, IEXTEN},
      {"echonl", &termios::c_lflag, ECHONL}, {"noflsh", &termios::c_lflag, NOFLSH},
  };
  std::string names;
  for (const auto& m : kModes) {
    if (!names.empty()) names += ' ';
    // A cleared flag gets a leading minus, so echo switched off reads "-echo".
    names += (modes.*m.field & m.bit) ? m.name : std::string("-") + m.name;
  }
  return names;
}

}  // namespace tome::test
