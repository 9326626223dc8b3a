// ttyqueue TTY: prints how many typed bytes wait in the terminal's input
// queue, not yet read by the program in it; the scripts wait for 0 before
// changing the terminal under it.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: ttyqueue TTY\n", stderr);
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  int waiting = 0;
  if (fd < 0 || ioctl(fd, FIONREAD, &waiting) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  std::printf("%d\n", waiting);
  close(fd);
  return 0;
}
