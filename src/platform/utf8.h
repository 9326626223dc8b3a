// Reading and writing UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tome {

// One UTF-8 character from s at i, moving i past it; nothing when the bytes
// there are not valid UTF-8 (i then moves one byte on).
std::optional<char32_t> NextUtf8(std::string_view s, std::size_t& i);
void AppendUtf8(std::string& out, char32_t c);
std::string Utf8Of(std::u32string_view s);
// Every byte of s belongs to a valid UTF-8 character.
bool IsValidUtf8(std::string_view s);

}  // namespace tome
