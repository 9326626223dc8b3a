// The document slot: filled in an executable image and read back, refused
// in files that are not readers.
#include <gtest/gtest.h>

#include <cstring>

#include "blocks_support.h"
#include "builder/build.h"
#include "builder/slot_file.h"
#include "doc/slot.h"

namespace tome::test {
namespace {

// The bare reader runtime, whose slot nobody has filled.
std::string OwnImage() {
  return ReadFile(TOME_BINARY_DIR "/tome-runtime");
}

TEST(Slot, FilledImageReadsBackTheBlocks) {
  BuildResult r = BuildManual("@title T\nsome text\nmore text\n");
  ASSERT_TRUE(r.errors.empty());
  std::string image = OwnImage(), error;
  std::size_t size = image.size();
  ASSERT_TRUE(FillSlot(image, r.blocks, error)) << error;
  EXPECT_EQ(image.size(), size);
  DocBlocks back;
  ASSERT_TRUE(ReadSlot(image, back, error)) << error;
  EXPECT_EQ(back.text, r.blocks.text);
  EXPECT_EQ(std::memcmp(back.header.get(), r.blocks.header.get(), sizeof(DocHeader)), 0);
  EXPECT_EQ(std::memcmp(&back.phrases, &r.blocks.phrases, sizeof(PhraseTable)), 0);
}

TEST(Slot, RefusedWhereThereIsNone) {
  DocBlocks b;
  std::string error;
  std::string notElf = "#!/bin/sh\necho hello\n";
  EXPECT_FALSE(FillSlot(notElf, b, error));
  EXPECT_NE(error.find("no document slot"), std::string::npos);
  std::string truncated = OwnImage().substr(0, 200);
  EXPECT_FALSE(ReadSlot(truncated, b, error));
  std::string image = OwnImage();
  std::size_t found = 0;
  for (std::size_t at; (at = image.find(kSlotMagic)) != std::string::npos; ++found) image[at] = 'X';
  ASSERT_GT(found, 0u);
  EXPECT_FALSE(FillSlot(image, b, error));
  EXPECT_NE(error.find("marker"), std::string::npos);
}

}  // namespace
}  // namespace tome::test
