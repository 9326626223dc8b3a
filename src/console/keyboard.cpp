// Keys from the back end as Key values, with the resizes and the stop
// requests met on the way handed out among them; the stack of waiting
// states that a resize draws afresh.
#include <utility>

#include "console/console.h"

namespace tome {
namespace {

bool Pressed(const MouseReport& m) {
  return !m.release && !m.motion && m.button != MouseReport::Button::None;
}

// What an event means for a key read; none for one only noted. A mouse
// report counts only for the loops that ask for it: elsewhere (a question,
// the line editor, "any key") it is dropped.
std::optional<Key> Take(Console& c, const Key& event, bool mouse = false) {
  switch (event.kind) {
    case Key::Kind::Plain:
    case Key::Kind::Extended:
      return event;
    case Key::Kind::Resize:
      c.pendingRows = event.rows;
      c.pendingCols = event.cols;
      return std::nullopt;
    case Key::Kind::Stop:
      c.stop = event.why;
      return Key::Stop;
    case Key::Kind::Mouse:
      if (mouse && Pressed(event.mouse)) return event;
      return std::nullopt;
  }
  return std::nullopt;
}

Key NextInput(Console& c, bool mouse) {
  if (Stopping(c)) return Key::Stop;
  if (ApplyResize(c)) return Key::Resize;
  Present(c);
  if (c.heldKey) {
    const Key key = *c.heldKey;
    c.heldKey.reset();
    return key;
  }
  for (;;) {
    if (const auto key = Take(c, c.backend->WaitInput(), mouse)) return *key;
    if (ApplyResize(c)) return Key::Resize;
  }
}

Key WaitInput(Console& c, bool mouse) {
  for (;;) {
    const Key key = NextInput(c, mouse);
    if (key != Key::Resize) return key;
    RedrawScreen(c);
  }
}

}  // namespace

bool Stopping(const Console& c) {
  return c.stop != StopRequest::None;
}

Key GetKey(Console& c) {
  return NextInput(c, false);
}

Key WaitKey(Console& c) {
  return WaitInput(c, false);
}

Key WaitKeyOrMouse(Console& c) {
  return WaitInput(c, true);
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
