// OpenLargeBlock: a sound block points the document into it; a head that
// disagrees with itself, the header or the block's size is named.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "doc/large.h"

namespace tome {
namespace {

// Two lines and a menu-screen line in a 9-byte text, one section.
struct Block {
  std::unique_ptr<DocHeader> h = std::make_unique<DocHeader>();
  LargeHead head{};
  // Three line starts serve the two lines and then the menu-screen line; the one section has the
  // single entry 2.
  std::vector<std::uint32_t> starts{0, 3, 6}, sections{2};
  // Kept apart from head.textBytes, so that a case can shorten the real text while the head still
  // claims 9 bytes.
  std::size_t textBytes = 9;
  Block() {
    h->MenuScreen = 1;
    h->MenuScreenLines = 1;
    h->SectionCount = 1;
    std::memcpy(head.magic, kLargeMagic, sizeof kLargeMagic);
    head.version.set(kLargeVersion);
    head.lineCount.set(2);
    head.textBytes.set(9);
  }
  // Lays the block out as head, line starts, section starts, text. With a 48-byte head that is 48
  // + 12 + 4 + 9 = 73 bytes, the size the fault messages below quote.
  std::vector<Byte> Bytes() const {
    std::vector<Byte> b(reinterpret_cast<const Byte*>(&head),
                        reinterpret_cast<const Byte*>(&head + 1));
    for (const auto* table : {&starts, &sections}) {
      for (std::uint32_t v : *table) {
        LeLong w;
        w.set(v);
        b.insert(b.end(), w.b, w.b + 4);
      }
    }
    b.resize(b.size() + textBytes, kLineEnd);
    return b;
  }
};

TEST(LargeBlock, ASoundBlockIndexesItsLinesAndSections) {
  Block k;
  // Must outlive d, whose text points into this buffer and not at a copy.
  const std::vector<Byte> bytes = k.Bytes();
  Document d{k.h.get(), nullptr, 0, nullptr};
  ASSERT_EQ(OpenLargeBlock(bytes, *k.h, d), "");
  EXPECT_TRUE(IsLarge(d));
  EXPECT_EQ(LineCount(d), 2u);
  // The menu-screen line counts here, 2 + 1, though LineCount leaves it out.
  EXPECT_EQ(IndexedLines(d), 3u);
  EXPECT_EQ(LineStart(d, 3), 6u);
  EXPECT_EQ(LineStart(d, 4), 0u) << "past the table";
  EXPECT_EQ(SectionStart(d, 1), 2u);
  EXPECT_EQ(SectionStart(d, 2), 0u);
  EXPECT_EQ(d.textSize, 9u);
  EXPECT_EQ(d.text, bytes.data() + bytes.size() - 9);
}

TEST(LargeBlock, NamesWhatDisagrees) {
  // TooManyLines reaches 100000 because the menu-screen line is added to the 99999. A second menu
  // line or section calls for one more 4-byte entry, so 73 becomes 77. TextPastTheCap asks for
  // 67108865 bytes, one over the limit.
  const struct {
    const char* name;
    std::function<void(Block&)> apply;
    const char* fault;
  } cases[] = {
      {"NotABlock", [](Block& k) { k.head.magic[0] = 'X'; }, "missing"},
      {"UnknownVersion", [](Block& k) { k.head.version.set(2); }, "unknown version"},
      {"TooManyLines", [](Block& k) { k.head.lineCount.set(99999); },
       "100000 lines; at most 99999"},
      {"MenuLinesTheTableLacks", [](Block& k) { k.h->MenuScreenLines = 2; },
       "is 73 bytes where its head gives 77"},
      {"SectionsTheTableLacks", [](Block& k) { k.h->SectionCount = 2; },
       "is 73 bytes where its head gives 77"},
      {"TextPastTheCap", [](Block& k) { k.head.textBytes.set(64u << 20 | 1); }, "at most 67108864"},
      {"CutShort", [](Block& k) { k.textBytes = 8; }, "is 72 bytes where its head gives 73"},
  };
  for (const auto& c : cases) {
    Block k;
    c.apply(k);
    Document d{k.h.get(), nullptr, 0, nullptr};
    // The bytes are a temporary that is gone after this statement, so only the fault and IsLarge
    // are looked at afterwards.
    const std::string fault = OpenLargeBlock(k.Bytes(), *k.h, d);
    EXPECT_NE(fault.find(c.fault), std::string::npos) << c.name << ": " << fault;
    EXPECT_FALSE(IsLarge(d)) << c.name;
  }
  Document d;
  EXPECT_NE(OpenLargeBlock(std::span<const Byte>(), *Block().h, d).find("cut short"),
            std::string::npos);
}

}  // namespace
}  // namespace tome
