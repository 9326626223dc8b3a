// A file in memory reads back from its start what was put in it, and is
// never handed to a child.
#include "platform/memory_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace tome {
namespace {

TEST(MemoryFile, ReadsBackFromItsStartAndClosesOnExec) {
  for (const std::string& bytes :
       {std::string(), std::string("\177ELF\0x", 6), std::string(1 << 20, 'x')}) {
    Opened f = MemoryFile("probe", bytes);
    ASSERT_TRUE(f.status.ok()) << Describe(f.status);
    EXPECT_NE(fcntl(f.file.fd(), F_GETFD) & FD_CLOEXEC, 0);
    std::string back(bytes.size() + 1, '\0');
    std::size_t got = 0;
    for (ssize_t n; (n = read(f.file.fd(), back.data() + got, back.size() - got)) > 0;)
      got += static_cast<std::size_t>(n);
    back.resize(got);
    EXPECT_TRUE(back == bytes) << bytes.size() << " bytes, " << got << " read";
  }
}

}  // namespace
}  // namespace tome
