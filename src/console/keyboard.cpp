// Keys from the back end as Key values; resizes and the break request
// noticed on the way.
#include <cstdio>
#include <cstdlib>

#include "console/console.h"

namespace tome {
namespace {

[[noreturn]] void BreakExit(Console& c) {
  c.backend->Shutdown();  // the terminal first, so that "^C" lands on the normal screen
  std::fputs("^C\r\n", stdout);
  std::fflush(stdout);
  std::exit(255);
}

// A resize that is waiting (perhaps since a key test) is offered to the
// owner of the screen before the wait, so the screen never waits stale.
void OfferResize(Console& c) {
  if (c.pendingRows == 0 || !c.onResize) return;
  c.onResize();
  Present(c);
}

BiosKey WaitKey(Console& c) {
  OfferResize(c);
  for (;;) {
    const InputEvent event = c.backend->WaitInput();
    switch (event.kind) {
      case InputEvent::Kind::Key:
        return event.key;
      case InputEvent::Kind::Resize:
        c.pendingRows = event.rows;
        OfferResize(c);
        break;
      case InputEvent::Kind::Break:
        BreakExit(c);
    }
  }
}

// The BIOS gives a key without a character as a zero character byte and
// its scan code.
Key FromBios(BiosKey key) {
  return key.ch != 0 ? Plain(key.ch) : Extended(key.scan);
}

}  // namespace

Key GetKey(Console& c) {
  Present(c);
  if (!c.heldKey) return FromBios(WaitKey(c));
  const BiosKey key = *c.heldKey;
  c.heldKey.reset();
  return FromBios(key);
}

bool KeyPressed(Console& c) {
  if (c.heldKey) return true;
  PresentBusy(c);
  while (const auto event = c.backend->PollInput()) {
    switch (event->kind) {
      case InputEvent::Kind::Key:
        c.heldKey = event->key;
        return true;
      case InputEvent::Kind::Resize:
        c.pendingRows = event->rows;
        break;
      case InputEvent::Kind::Break:
        BreakExit(c);
    }
  }
  return false;
}

void Delay(Console& c, int ms) {
  Present(c);
  c.backend->Delay(ms);
}

}  // namespace tome
