// The screen cell and the width of the screen: what the console draws and
// what the document format and the builder lay their lines out for.
#pragma once

#include <cstdint>

namespace tome {

using Byte = std::uint8_t;
using Word = std::uint16_t;

constexpr int kScreenCols = 80;

// One screen cell: a code page 437 character and its PC attribute byte.
struct Cell {
  Byte ch = ' ';
  Byte attr = 0x07;
  bool operator==(const Cell&) const = default;
};

}  // namespace tome
