// Part of a file mapped read-only at any offset; a range past its end is
// refused; dropped pages read the file's bytes again.
#include "platform/file_map.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fs_support.h"

namespace tome::test {
namespace {

// The pattern repeats every 251 bytes, and 251 divides no power of two, so neighbouring pages
// begin with different bytes: byte 0 is 0, byte 4096 is 58. A mapping that started at the wrong
// page would therefore show.
std::string Pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 % 251);
  return s;
}

TEST(FileMapping, MapsARangeAtAnyOffset) {
  TempDir dir;
  const std::string bytes = Pattern(3 * 65536 + 123);
  const std::string path = dir.Write("f", bytes).string();
  // The last two offsets are odd, while mmap takes only offsets on a page boundary. The bytes seen
  // must still begin at exactly the offset asked for.
  for (const std::size_t offset : {std::size_t{0}, std::size_t{4097}, std::size_t{65536 + 5}}) {
    FileMapping m;
    std::string fault;
    ASSERT_TRUE(m.Map(path, offset, bytes.size() - offset, fault)) << fault;
    const std::string seen(reinterpret_cast<const char*>(m.bytes().data()), m.bytes().size());
    EXPECT_EQ(seen, bytes.substr(offset)) << offset;
    DropMappedPages(m.bytes());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.bytes().data()), m.bytes().size()),
              bytes.substr(offset))
        << "after the drop, " << offset;
  }
}

TEST(FileMapping, RefusesWhatTheFileDoesNotHold) {
  TempDir dir;
  const std::string path = dir.Write("f", Pattern(1000)).string();
  FileMapping m;
  std::string fault;
  // 10 + 991 is 1001, one byte past the end; the last call's 10 + 990 fits exactly.
  EXPECT_FALSE(m.Map(path, 10, 991, fault));
  EXPECT_NE(fault.find("ends before"), std::string::npos) << fault;
  EXPECT_FALSE(m.Map(path, 2000, 1, fault));
  EXPECT_FALSE(m.Map(dir / "none", 0, 1, fault));
  EXPECT_NE(fault.find("cannot open"), std::string::npos) << fault;
  // A refused Map leaves the mapping empty and fit for another try.
  EXPECT_TRUE(m.bytes().empty());
  EXPECT_TRUE(m.Map(path, 10, 990, fault)) << fault;
}

}  // namespace
}  // namespace tome::test
