// Keys from the back end as Key values, with the resizes and the stop
// requests met on the way handed out among them.
#include "console/console.h"

namespace tome {
namespace {

// The BIOS gives a key without a character as a zero character byte and
// its scan code.
Key FromBios(BiosKey key) {
  return key.ch != 0 ? Plain(key.ch) : Extended(key.scan);
}

// What an event means for a key read; none for one only noted.
std::optional<Key> Take(Console& c, const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Key:
      return FromBios(event.key);
    case InputEvent::Kind::Resize:
      c.pendingRows = event.rows;
      return std::nullopt;
    case InputEvent::Kind::Break:
      c.stop = StopRequest::Break;
      return Key::Stop;
    case InputEvent::Kind::Quit:
      c.stop = StopRequest::Quit;
      return Key::Stop;
  }
  return std::nullopt;
}

}  // namespace

bool Stopping(const Console& c) {
  return c.stop != StopRequest::None;
}

Key GetKey(Console& c) {
  if (Stopping(c)) return Key::Stop;
  if (ApplyResize(c)) return Key::Resize;
  Present(c);
  if (c.heldKey) {
    const BiosKey key = *c.heldKey;
    c.heldKey.reset();
    return FromBios(key);
  }
  for (;;) {
    if (const auto key = Take(c, c.backend->WaitInput())) return *key;
    if (ApplyResize(c)) return Key::Resize;
  }
}

Key AwaitKey(Console& c, const std::function<void()>& redraw) {
  for (;;) {
    const Key key = GetKey(c);
    if (key != Key::Resize) return key;
    redraw();
  }
}

bool KeyPressed(Console& c) {
  if (c.heldKey || Stopping(c)) return true;
  PresentBusy(c);
  while (const auto event = c.backend->PollInput()) {
    const auto key = Take(c, *event);
    if (!key) continue;
    if (key->stops()) return true;
    c.heldKey = event->key;
    return true;
  }
  return false;
}

void Delay(Console& c, int ms) {
  Present(c);
  c.backend->Delay(ms);
}

}  // namespace tome
