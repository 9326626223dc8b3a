// The slot itself: a writable array in a section of its own, initialised so
// that it lies in the executable file, where tome-build fills it.
#include "app/docslot.h"

#include <cstring>

#include "doc/check.h"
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

SlotState LocateDocument(Document& doc, std::string& fault) {
  DocSlot* slot = &gTomeDocSlot;
  // The slot was filled after compilation: keep the compiler from folding its
  // initial contents into these reads.
  asm volatile("" : "+r"(slot) : : "memory");
  const SlotHead& h = slot->head;
  if (std::memcmp(h.magic, kSlotMagic, sizeof kSlotMagic) != 0) return SlotState::Empty;
  if (h.headerBytes.get() == 0) return SlotState::Empty;
  fault = "its document slot is not one this reader knows";
  if (h.version.get() != kSlotVersion || h.headerBytes.get() != sizeof(DocHeader))
    return SlotState::Damaged;
  if (h.phraseBytes.get() != sizeof(PhraseTable) || h.textBytes.get() > kMaxTextBytes)
    return SlotState::Damaged;
  fault = CheckDocument(slot->header, h.textBytes.get(), slot->phrases);
  if (!fault.empty()) return SlotState::Damaged;
  doc.header = &slot->header;
  doc.phrases = &slot->phrases;
  doc.text = slot->text;
  doc.textSize = h.textBytes.get();
  return SlotState::Filled;
}

}  // namespace tome
