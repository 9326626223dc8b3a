// The document slot's layout: the block inside the reader executable that
// holds the three document blocks. tome-build fills it in a copy of the
// reader runtime; the reader finds it in its own memory at start-up.
#pragma once

#include <cstdint>

#include "doc/format.h"

namespace tome {

// The slot's layout, shared with tome-build, which finds the slot by its
// section name and its magic and writes the blocks into the file.
constexpr char kSlotSection[] = ".tome_doc";
constexpr char kSlotMagic[16] = "TOME-DOC-SLOT\x1A";
constexpr std::uint32_t kSlotVersion = 1;
// A slot whose document is of the large form (doc/large.h): its text array
// holds only a LargeRef to the block appended to the executable file.
constexpr std::uint32_t kSlotVersionLarge = 2;

struct LargeRef {
  LeLong offset;  // in the executable file
  LeLong size;
};

struct SlotHead {
  char magic[16];
  LeLong version;
  LeLong headerBytes;  // 0 in the bare runtime
  LeLong phraseBytes;
  LeLong textBytes;  // sizeof(LargeRef) in a large slot
};

struct DocSlot {
  SlotHead head;
  DocHeader header;
  PhraseTable phrases;
  Byte text[kMaxTextBytes];
};
static_assert(sizeof(SlotHead) == 32);
static_assert(offsetof(DocSlot, header) == 32);

}  // namespace tome
