// The key codes GetKey gives: plain characters, and the PC scan codes of keys
// without a character (read together with Console::ExtendedKey).
#pragma once

#include <cstdint>

namespace tome {

namespace key {
// Plain keys.
constexpr std::uint8_t kBackspace = 0x08;
constexpr std::uint8_t kEnter = 0x0D;
constexpr std::uint8_t kEsc = 0x1B;
// Extended keys.
constexpr std::uint8_t kHome = 0x47;
constexpr std::uint8_t kUp = 0x48;
constexpr std::uint8_t kLeft = 0x4B;
constexpr std::uint8_t kRight = 0x4D;
constexpr std::uint8_t kEnd = 0x4F;
constexpr std::uint8_t kDown = 0x50;
constexpr std::uint8_t kIns = 0x52;
constexpr std::uint8_t kDel = 0x53;
}  // namespace key

// A key folded to upper case, letters a to z only; extended codes fold too,
// as the command loop and the menus expect.
constexpr std::uint8_t FoldKey(std::uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 32) : c;
}

}  // namespace tome
