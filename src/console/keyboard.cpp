// Keys from the back end in the BIOS convention: a zero character byte, then
// the scan code; resizes and the break request noticed on the way.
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

Byte Deliver(Console& c, BiosKey key) {
  if (key.ch != 0) return key.ch;
  c.pendingScan = true;
  c.pendingScanCode = key.scan;
  return 0;
}

}  // namespace

Byte ConsoleReadKey(Console& c) {
  if (c.pendingScan) {
    c.pendingScan = false;
    return c.pendingScanCode;
  }
  if (!c.heldKey) return Deliver(c, WaitKey(c));
  const BiosKey key = *c.heldKey;
  c.heldKey.reset();
  return Deliver(c, key);
}

Byte GetKey(Console& c) {
  Present(c);
  const Byte key = ConsoleReadKey(c);
  c.ExtendedKey = key == 0;
  return c.ExtendedKey ? ConsoleReadKey(c) : key;
}

bool KeyPressed(Console& c) {
  if (c.heldKey || c.pendingScan) return true;
  Present(c);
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

}  // namespace tome
