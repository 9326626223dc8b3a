// The slot itself: a writable array in a section of its own, initialised so
// that it lies in the executable file, where tome-build fills it.
#include "app/docslot.h"

#include <cstring>

#include "doc/check.h"
#include "doc/large.h"
#include "doc/slot.h"

namespace tome {

// The one copy of the document the program carries; the header is changed in
// place at run time, never written back.
__attribute__((section(".tome_doc"), used))
DocSlot gTomeDocSlot = {{{'T', 'O', 'M', 'E', '-', 'D', 'O', 'C', '-', 'S', 'L', 'O', 'T', 0x1A},
                         {{kSlotVersion & 0xFF}},
                         {},
                         {},
                         {}},
                        {},
                        {},
                        {}};

namespace {

// The large form's block, where the slot says it follows the program.
bool MapLarge(const DocSlot& slot, const std::string& file, FileMapping& mapping, Document& doc,
              std::string& fault) {
  LargeRef ref;
  std::memcpy(&ref, slot.text, sizeof ref);
  std::string why;
  if (!mapping.Map(file, ref.offset.get(), ref.size.get(), why)) {
    fault =
        "its large document, which follows the program in its file, is missing or cut short "
        "(" +
        why + "; a tool that rewrites programs, such as strip, drops it)";
    return false;
  }
  fault = OpenLargeBlock(mapping.bytes(), slot.header, doc);
  if (!fault.empty()) return false;
  doc.large.mapped = mapping.bytes();
  return true;
}

}  // namespace

SlotState OpenSlot(const DocSlot& slot, const std::string& file, FileMapping& mapping,
                   Document& doc, std::string& fault) {
  const SlotHead& h = slot.head;
  if (std::memcmp(h.magic, kSlotMagic, sizeof kSlotMagic) != 0) return SlotState::Empty;
  if (h.headerBytes.get() == 0) return SlotState::Empty;
  fault = "its document slot is not one this reader knows";
  const bool large = h.version.get() == kSlotVersionLarge;
  if ((h.version.get() != kSlotVersion && !large) || h.headerBytes.get() != sizeof(DocHeader))
    return SlotState::Damaged;
  const std::size_t most = large ? sizeof(LargeRef) : kMaxTextBytes;
  if (h.phraseBytes.get() != sizeof(PhraseTable) || h.textBytes.get() > most)
    return SlotState::Damaged;
  Document found{&slot.header, slot.text, h.textBytes.get(), &slot.phrases};
  if (large && !MapLarge(slot, file, mapping, found, fault)) return SlotState::Damaged;
  fault = CheckDocument(found);
  if (!fault.empty()) return SlotState::Damaged;
  // The check read the whole line index; the pages come back as they are read.
  DropMappedPages(found.large.mapped);
  doc = found;
  return SlotState::Filled;
}

SlotState LocateDocument(Document& doc, std::string& fault) {
  DocSlot* slot = &gTomeDocSlot;
  // The slot was filled after compilation: keep the compiler from folding its
  // initial contents into these reads.
  asm volatile("" : "+r"(slot) : : "memory");
  // The large form's pages stay mapped for the whole run.
  static FileMapping large;
  return OpenSlot(*slot, "/proc/self/exe", large, doc, fault);
}

}  // namespace tome
