// mutesrv SOCKET: a server that takes every connection on a unix socket and
// never answers, the way a hung print server does; it runs until killed.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2 || std::strlen(argv[1]) >= sizeof(sockaddr_un::sun_path)) {
    std::fputs("usage: mutesrv SOCKET\n", stderr);
    return 2;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, argv[1]);
  unlink(argv[1]);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd, 16) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  std::vector<int> kept;  // held open, never read
  for (int client; (client = accept(fd, nullptr, nullptr)) >= 0;) kept.push_back(client);
  return 0;
}
