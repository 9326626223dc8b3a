#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace tome {
namespace {

TEST(Cp437Test, EveryByteComesBackFromItsGlyph) {
  std::set<char32_t> glyphs;
  // Byte 0 is left out: it shows as a blank, as 0x20 does, so its glyph cannot lead back to it.
  for (int b = 1; b < 256; ++b) {
    char32_t u = Cp437ToUnicode(static_cast<std::uint8_t>(b));
    glyphs.insert(u);
    EXPECT_EQ(UnicodeToCp437(u), b) << "byte " << b;
  }
  EXPECT_EQ(glyphs.size(), 255u);  // no two bytes share a glyph
}

TEST(Cp437Test, ControlAndHighBytesHaveThePcGlyphs) {
  const std::pair<int, char32_t> cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x07, U'•'}, {0x0F, U'☼'},      {0x1A, U'→'}, {0x1F, U'▼'},
      {0x7F, U'⌂'}, {0x82, U'é'}, {0x9E, U'₧'}, {0xB3, U'│'},      {0xC9, U'╔'}, {0xDB, U'█'},
      {0xE1, U'ß'}, {0xE6, U'µ'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (auto [b, u] : cases) EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(b)), u) << b;
}

TEST(Cp437Test, CharactersOutsideTheCodePageHaveNoByte) {
  for (char32_t u : {U'ã', U'€', U'—', U'✓'}) EXPECT_FALSE(UnicodeToCp437(u).has_value());
  EXPECT_EQ(UnicodeToCp437(U'A'), 'A');
  // Byte 9 has two characters that lead to it, its glyph ○ and the tab itself.
  EXPECT_EQ(UnicodeToCp437(U'\t'), '\t');
}

TEST(Cp437Test, TextForPeopleHasNoControlByteTextForTheSystemKeepsThem) {
  const struct {
    std::string cp437;
    std::string forPeople, forSystem;
  } cases[] = {
      {"\x07 item", "• item", "\x07 item"},
      {"\x1B[31m", "←[31m", "\x1B[31m"},
      {"a\tb\x7F", "a○b⌂", "a\tb\x7F"},
      {std::string("\x00x", 2), " x", std::string("\x00x", 2)},
      {"caf\x82 \xCD", "café ═", "café ═"},
  };
  for (const auto& c : cases) {
    std::string people;
    AppendCp437GlyphsAsUtf8(people, c.cp437);
    EXPECT_EQ(people, c.forPeople) << c.cp437;
    EXPECT_EQ(Cp437AsUtf8(c.cp437), c.forSystem) << c.cp437;
  }
}

TEST(Cp437Test, TextForPeopleReadsBackAsTheBytesTheScreenShows) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::string people;
  AppendCp437GlyphsAsUtf8(people, all);
  // The cast matters where char is signed: the bytes of a multi-byte UTF-8 character would be
  // negative there and count as below 0x20.
  for (char c : people) EXPECT_FALSE(static_cast<std::uint8_t>(c) < 0x20 || c == 0x7F) << int(c);
  EXPECT_EQ(Utf8AsCp437(people), all);
}

TEST(Cp437Test, LineDrawingFallsBackToAcsAndDoubleLinesToSingle) {
  const std::pair<int, char> cases[] = {
      {0xDA, 'l'}, {0xBF, 'k'}, {0xC0, 'm'}, {0xD9, 'j'}, {0xC4, 'q'},
      {0xB3, 'x'}, {0xC5, 'n'}, {0xC9, 'l'}, {0xCD, 'q'}, {0xBA, 'x'},
      {0xBC, 'j'}, {0xB1, 'a'}, {0xDB, '0'}, {0xF8, 'f'}, {0x9C, '}'},
  };
  for (auto [b, acs] : cases) EXPECT_EQ(FallbackFor(static_cast<std::uint8_t>(b)).acs, acs) << b;
}

TEST(Cp437Test, EveryByteHasAPrintableAsciiFallback) {
  constexpr std::string_view kAcsLetters = "lmkjtuvwqxnos`afg~,+.-hi0pryz{|}";
  for (int b = 0; b < 256; ++b) {
    Cp437Fallback f = FallbackFor(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(f.ascii >= 0x20 && f.ascii < 0x7F) << b;
    // An acs of 0 means that the byte has no line-drawing letter and only the ASCII fallback is
    // left.
    EXPECT_TRUE(f.acs == 0 || kAcsLetters.find(f.acs) != std::string_view::npos) << b;
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(f.ascii, b);
    }
  }
  EXPECT_EQ(FallbackFor(0x82).ascii, 'e');  // é
  EXPECT_EQ(FallbackFor(0x8E).ascii, 'A');  // Ä
  EXPECT_EQ(FallbackFor(0xC9).ascii, '+');  // ╔
  EXPECT_EQ(FallbackFor(0xCD).ascii, '=');  // ═
}

}  // namespace
}  // namespace tome
