// Keys from the back end, with the resizes and the stop requests met on the
// way handed out among them.
#include "console/console.h"

namespace tome {
namespace {

// What an event means for a key read; none for one only noted. No mode that
// sends mouse reports is turned on and no loop answers them yet, so a stray
// report is dropped as the junk it was before.
std::optional<Key> Take(Console& c, const Key& event) {
  switch (event.kind) {
    case Key::Kind::Plain:
    case Key::Kind::Extended:
      return event;
    case Key::Kind::Resize:
      c.pendingRows = event.rows;
      return std::nullopt;
    case Key::Kind::Stop:
      c.stop = event.why;
      return Key::Stop;
    case Key::Kind::Mouse:
      return std::nullopt;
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
    const Key key = *c.heldKey;
    c.heldKey.reset();
    return key;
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
    if (!key->stops()) c.heldKey = key;
    return true;
  }
  return false;
}

void Delay(Console& c, int ms) {
  Present(c);
  c.backend->Delay(ms);
}

}  // namespace tome
