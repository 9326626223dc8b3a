// ELF parsing is limited to what finding one section needs: the header, the
// section headers and the section-name table, every offset bounds-checked.
#include "builder/slot_file.h"

#include <elf.h>

#include <cstring>
#include <string_view>

#include "doc/slot.h"

namespace tome {

namespace {

struct Section {
  std::size_t offset = 0, size = 0;
};

template <typename T>
bool ReadAt(const std::string& image, std::size_t at, T& out) {
  // Comparing the offset with the size first keeps the subtraction from wrapping around; memcpy
  // lets a header lie at an unaligned offset.
  if (at > image.size() || image.size() - at < sizeof(T)) return false;
  std::memcpy(&out, image.data() + at, sizeof(T));
  return true;
}

// The first SHT_PROGBITS section of that name settles the search, and its range must lie inside
// the image. `found` is already set when that last check fails, so a caller must go by the result.
template <typename Ehdr, typename Shdr>
bool FindSection(const std::string& image, const char* name, Section& found) {
  Ehdr eh;
  if (!ReadAt(image, 0, eh) || eh.e_shentsize != sizeof(Shdr)) return false;
  Shdr names;
  if (!ReadAt(image, eh.e_shoff + std::size_t(eh.e_shstrndx) * sizeof(Shdr), names)) return false;
  for (std::size_t i = 0; i < eh.e_shnum; ++i) {
    Shdr sh;
    if (!ReadAt(image, eh.e_shoff + i * sizeof(Shdr), sh)) return false;
    // The length takes in the closing zero, so a longer name that merely begins the same does not
    // match.
    std::size_t at = names.sh_offset + sh.sh_name, len = std::strlen(name) + 1;
    if (at > image.size() || image.size() - at < len) continue;
    if (std::memcmp(image.data() + at, name, len) != 0 || sh.sh_type != SHT_PROGBITS) continue;
    found = {static_cast<std::size_t>(sh.sh_offset), static_cast<std::size_t>(sh.sh_size)};
    return found.offset <= image.size() && image.size() - found.offset >= found.size;
  }
  return false;
}

bool FindSlot(const std::string& image, Section& slot, std::string& error) {
  bool elf = image.size() > EI_DATA && std::memcmp(image.data(), ELFMAG, SELFMAG) == 0 &&
             image[EI_DATA] == ELFDATA2LSB;
  bool found = elf && (image[EI_CLASS] == ELFCLASS64
                           ? FindSection<Elf64_Ehdr, Elf64_Shdr>(image, kSlotSection, slot)
                           : FindSection<Elf32_Ehdr, Elf32_Shdr>(image, kSlotSection, slot));
  if (!found || slot.size < sizeof(DocSlot)) {
    error = "not a reader executable: no document slot";
    return false;
  }
  // The slot is the section's only object; a sanitizer may pad around it.
  std::string_view section(image.data() + slot.offset,
                           slot.size - sizeof(DocSlot) + sizeof kSlotMagic);
  // The view ends where a whole DocSlot would no longer fit behind the marker: with 32 bytes of
  // padding in the section, the marker may start at 0 to 32.
  std::size_t at = section.find(std::string_view(kSlotMagic, sizeof kSlotMagic));
  if (at == std::string_view::npos) {
    error = "the document slot has no valid marker";
    return false;
  }
  // From here the offset is that of the DocSlot itself, while the size stays that of the section.
  slot.offset += at;
  return true;
}

}  // namespace

// The image changes only in the last copy, after both checks, so a refusal leaves it as it was.
// b.header must already point to a header.
bool FillSlot(std::string& image, const DocBlocks& b, std::string& error) {
  Section s;
  if (!FindSlot(image, s, error)) return false;
  if (b.text.size() > kMaxTextBytes) {
    error = "the coded text does not fit in the document slot";
    return false;
  }
  auto slot = std::make_unique<DocSlot>();
  std::memcpy(slot->head.magic, kSlotMagic, sizeof kSlotMagic);
  slot->head.version.set(kSlotVersion);
  slot->head.headerBytes.set(sizeof(DocHeader));
  slot->head.phraseBytes.set(sizeof(PhraseTable));
  slot->head.textBytes.set(static_cast<std::uint32_t>(b.text.size()));
  slot->header = *b.header;
  slot->phrases = b.phrases;
  std::memcpy(slot->text, b.text.data(), b.text.size());
  // The whole slot is replaced, marker included, so no text of an earlier fill remains and
  // ReadSlot can find the slot again.
  std::memcpy(image.data() + s.offset, slot.get(), sizeof(DocSlot));
  return true;
}

bool ReadSlot(const std::string& image, DocBlocks& b, std::string& error) {
  Section s;
  if (!FindSlot(image, s, error)) return false;
  auto slot = std::make_unique<DocSlot>();
  std::memcpy(slot.get(), image.data() + s.offset, sizeof(DocSlot));
  // Tested before the version, so that a slot without a manual gets its own message.
  if (slot->head.headerBytes.get() == 0) {
    error = "the reader carries no manual (a bare runtime)";
    return false;
  }
  // The blocks are copied as whole structs, so their recorded sizes must equal the ones compiled
  // in here; the text limit is the one FillSlot keeps to.
  if (slot->head.version.get() != kSlotVersion ||
      slot->head.headerBytes.get() != sizeof(DocHeader) ||
      slot->head.phraseBytes.get() != sizeof(PhraseTable) ||
      slot->head.textBytes.get() > kMaxTextBytes) {
    error = "the document slot is of an unknown version";
    return false;
  }
  *b.header = slot->header;
  b.phrases = slot->phrases;
  b.text.assign(reinterpret_cast<const char*>(slot->text), slot->head.textBytes.get());
  return true;
}

}  // namespace tome
