// Keys from the back end as Key values, with the resizes and the stop
// requests met on the way handed out among them; the stack of waiting
// states that a resize draws afresh.
#include <utility>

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

Key WaitKey(Console& c) {
  for (;;) {
    const Key key = GetKey(c);
    if (key != Key::Resize) return key;
    RedrawScreen(c);
  }
}

std::optional<Key> TypedKey(Console& c) {
  while (KeyPressed(c)) {
    const Key key = GetKey(c);
    if (key != Key::Resize) return key;
    RedrawScreen(c);
  }
  return std::nullopt;
}

Key AwaitLetter(Console& c, std::string_view letters) {
  for (;;) {
    const Key key = WaitKey(c);
    if (key.stops()) return key;
    const Byte folded = key.plain() ? FoldKey(key.code) : Byte{0};
    if (folded != 0 && letters.find(static_cast<char>(folded)) != std::string_view::npos)
      return Plain(folded);
  }
}

DrawScope::DrawScope(Console& c, std::function<void()> draw, Covers covers)
    : c_(c), layer_{std::move(draw), covers == Covers::Whole} {
  c_.layers.push_back(&layer_);
}

DrawScope::~DrawScope() {
  c_.layers.pop_back();
}

namespace {

// Index of the topmost scope that covers the whole screen, plus one; 0: none.
std::size_t CoveredFrom(const Console& c) {
  std::size_t from = c.layers.size();
  while (from > 0 && !c.layers[from - 1]->whole) --from;
  return from;
}

}  // namespace

bool ScreenCovered(const Console& c) {
  return CoveredFrom(c) > 0;
}

void DrawScopes(Console& c) {
  const std::size_t from = CoveredFrom(c);
  for (std::size_t i = from > 0 ? from - 1 : 0; i < c.layers.size(); ++i) c.layers[i]->draw();
}

void RedrawScreen(Console& c) {
  if (!ScreenCovered(c) && c.underlay) c.underlay();
  DrawScopes(c);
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
