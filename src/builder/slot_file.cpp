// ELF parsing is limited to what finding one section needs: the header, the
// section headers and the section-name table, every offset bounds-checked.
#include "builder/slot_file.h"

#include <elf.h>

#include <cstring>
#include <string_view>

#include "doc/large.h"
#include "doc/slot.h"

namespace tome {

namespace {

// Finds the document slot in a little-endian ELF image and moves a manual's blocks into it or out
// of it. Filling and reading both start from FindSlot, which narrows the section down to the place
// of the slot's marker, and both work on a copy of the slot made with memcpy, so its alignment in
// the image does not matter. A small manual's text lies in the slot itself; a large one's goes
// after the image as a block, and the slot's text field then holds a LargeRef to it.
struct Section {
  std::size_t offset = 0, size = 0;
};

template <typename T>
bool ReadAt(const std::string& image, std::size_t at, T& out) {
  // The subtraction comes after the comparison, so it cannot wrap however large `at` is.
  if (at > image.size() || image.size() - at < sizeof(T)) return false;
  std::memcpy(&out, image.data() + at, sizeof(T));
  return true;
}

template <typename Ehdr, typename Shdr>
bool FindSection(const std::string& image, const char* name, Section& found) {
  Ehdr eh;
  // The section headers are stepped through by sizeof(Shdr), so an image with another entry size
  // is refused.
  if (!ReadAt(image, 0, eh) || eh.e_shentsize != sizeof(Shdr)) return false;
  Shdr names;
  if (!ReadAt(image, eh.e_shoff + std::size_t(eh.e_shstrndx) * sizeof(Shdr), names)) return false;
  for (std::size_t i = 0; i < eh.e_shnum; ++i) {
    Shdr sh;
    if (!ReadAt(image, eh.e_shoff + i * sizeof(Shdr), sh)) return false;
    // The length takes in the closing zero, so a longer name that merely begins with `name` does
    // not match.
    std::size_t at = names.sh_offset + sh.sh_name, len = std::strlen(name) + 1;
    // A name outside the image only rules out this section, while a header outside it ends the
    // search.
    if (at > image.size() || image.size() - at < len) continue;
    if (std::memcmp(image.data() + at, name, len) != 0 || sh.sh_type != SHT_PROGBITS) continue;
    found = {static_cast<std::size_t>(sh.sh_offset), static_cast<std::size_t>(sh.sh_size)};
    // The first match decides: if its contents run past the image, no later section is tried.
    return found.offset <= image.size() && image.size() - found.offset >= found.size;
  }
  return false;
}

bool FindSlot(const std::string& image, Section& slot, std::string& error) {
  // EI_DATA is the highest of the bytes looked at here, so one size test covers the magic and the
  // class too.
  bool elf = image.size() > EI_DATA && std::memcmp(image.data(), ELFMAG, SELFMAG) == 0 &&
             image[EI_DATA] == ELFDATA2LSB;
  bool found = elf && (image[EI_CLASS] == ELFCLASS64
                           ? FindSection<Elf64_Ehdr, Elf64_Shdr>(image, kSlotSection, slot)
                           : FindSection<Elf32_Ehdr, Elf32_Shdr>(image, kSlotSection, slot));
  // A section of at least sizeof(DocSlot) also keeps the subtraction below from wrapping.
  if (!found || slot.size < sizeof(DocSlot)) {
    error = "not a reader executable: no document slot";
    return false;
  }
  // The slot is the section's only object; a sanitizer may pad around it.
  std::string_view section(image.data() + slot.offset,
                           slot.size - sizeof(DocSlot) + sizeof kSlotMagic);
  // The view ends where a marker still leaves room for a whole DocSlot: in a section 32 bytes
  // longer than the slot, it can be found at offsets 0 to 32.
  std::size_t at = section.find(std::string_view(kSlotMagic, sizeof kSlotMagic));
  if (at == std::string_view::npos) {
    error = "the document slot has no valid marker";
    return false;
  }
  // Only the offset moves; the size stays the section's, and callers copy sizeof(DocSlot) bytes.
  slot.offset += at;
  return true;
}

template <typename T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The large form's block as the slot refers to it, read back into b.
bool ReadLargeBlock(const std::string& image, const DocSlot& slot, DocBlocks& b,
                    std::string& error) {
  LargeRef ref;
  std::memcpy(&ref, slot.text, sizeof ref);
  const std::size_t at = ref.offset.get(), size = ref.size.get();
  if (at > image.size() || image.size() - at < size) {
    error = "the large document after the program is missing or cut short (was it stripped?)";
    return false;
  }
  Document d{&slot.header, nullptr, 0, &slot.phrases};
  const std::span<const Byte> block(reinterpret_cast<const Byte*>(image.data()) + at, size);
  // An empty string means the block was accepted; only then are d's tables and text copied into b.
  if (std::string fault = OpenLargeBlock(block, slot.header, d); !fault.empty()) {
    error = fault;
    return false;
  }
  b.large = true;
  b.lineCount = d.large.lineCount;
  b.lineStarts.assign(d.large.lineStart, d.large.lineStart + d.large.indexedLines);
  b.sectionStarts.assign(d.large.sectionStart, d.large.sectionStart + slot.header.SectionCount);
  b.text.assign(reinterpret_cast<const char*>(d.text), d.textSize);
  return true;
}

}  // namespace

std::string LargeBlock(const DocBlocks& b) {
  LargeHead head{};
  std::memcpy(head.magic, kLargeMagic, sizeof kLargeMagic);
  head.version.set(kLargeVersion);
  head.lineCount.set(b.lineCount);
  head.textBytes.set(static_cast<std::uint32_t>(b.text.size()));
  std::string out;
  out.reserve(LargeBlockSize(b.lineStarts.size(), b.sectionStarts.size(), b.text.size()));
  Put(out, head);
  for (const std::vector<LeLong>* table : {&b.lineStarts, &b.sectionStarts})
    out.append(reinterpret_cast<const char*>(table->data()), table->size() * sizeof(LeLong));
  return out + b.text;
}

bool FillSlot(std::string& image, const DocBlocks& b, std::string& error) {
  Section s;
  if (!FindSlot(image, s, error)) return false;
  if (b.text.size() > (b.large ? kMaxLargeTextBytes : kMaxTextBytes)) {
    error = "the coded text does not fit in the document slot";
    return false;
  }
  // make_unique value-initialises the slot, so the bytes past the text are written as zeros.
  auto slot = std::make_unique<DocSlot>();
  std::memcpy(slot->head.magic, kSlotMagic, sizeof kSlotMagic);
  slot->head.version.set(b.large ? kSlotVersionLarge : kSlotVersion);
  slot->head.headerBytes.set(sizeof(DocHeader));
  slot->head.phraseBytes.set(sizeof(PhraseTable));
  slot->header = *b.header;
  slot->phrases = b.phrases;
  std::string block;
  if (b.large) {
    block = LargeBlock(b);
    LargeRef ref;
    // Taken before the block is appended, the image's size is the block's offset: after an image
    // of 500000 bytes it starts at 500000.
    ref.offset.set(static_cast<std::uint32_t>(image.size()));
    ref.size.set(static_cast<std::uint32_t>(block.size()));
    slot->head.textBytes.set(sizeof ref);
    std::memcpy(slot->text, &ref, sizeof ref);
  } else {
    slot->head.textBytes.set(static_cast<std::uint32_t>(b.text.size()));
    std::memcpy(slot->text, b.text.data(), b.text.size());
  }
  // The image is first changed here, after every check, so a failed call leaves it as it was.
  std::memcpy(image.data() + s.offset, slot.get(), sizeof(DocSlot));
  image += block;
  return true;
}

bool ReadSlot(const std::string& image, DocBlocks& b, std::string& error) {
  Section s;
  if (!FindSlot(image, s, error)) return false;
  auto slot = std::make_unique<DocSlot>();
  std::memcpy(slot.get(), image.data() + s.offset, sizeof(DocSlot));
  // Tested before the version, so that a reader without a manual gets its own message.
  if (slot->head.headerBytes.get() == 0) {
    error = "the reader carries no manual (a bare runtime)";
    return false;
  }
  const std::uint32_t version = slot->head.version.get();
  const bool large = version == kSlotVersionLarge;
  if ((version != kSlotVersion && !large) || slot->head.headerBytes.get() != sizeof(DocHeader) ||
      slot->head.phraseBytes.get() != sizeof(PhraseTable) ||
      slot->head.textBytes.get() > (large ? sizeof(LargeRef) : kMaxTextBytes)) {
    error = "the document slot is of an unknown version";
    return false;
  }
  *b.header = slot->header;
  b.phrases = slot->phrases;
  // The header and phrases are already in b, so after a failure here its contents are not to be
  // used.
  if (large) return ReadLargeBlock(image, *slot, b, error);
  b.text.assign(reinterpret_cast<const char*>(slot->text), slot->head.textBytes.get());
  return true;
}

}  // namespace tome
