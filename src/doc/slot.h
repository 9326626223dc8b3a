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

// Little-endian 32-bit word, so the slot reads the same on any host.
struct LeLong {
  Byte b[4] = {};
  constexpr std::uint32_t get() const {
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  }
  constexpr void set(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[i] = static_cast<Byte>(v >> (8 * i));
  }
};

struct SlotHead {
  char magic[16];
  LeLong version;
  LeLong headerBytes;  // 0 in the bare runtime
  LeLong phraseBytes;
  LeLong textBytes;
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
