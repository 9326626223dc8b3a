// The scripted back end of the tests, and readable rows of the buffer.
#include "support/headless.h"

namespace tome {
namespace {

std::string RowBytes(const Console& c, int row, Byte Cell::*field) {
  std::string bytes(static_cast<std::size_t>(c.ScreenCols), ' ');
  for (int col = 1; col <= c.ScreenCols; ++col) {
    bytes[col - 1] = static_cast<char>(CellAt(c, col, row).*field);
  }
  return bytes;
}

}  // namespace

void HeadlessBackend::PushKey(Byte ch) {
  script_.push_back(Plain(ch));
}

void HeadlessBackend::PushExtended(Byte scan) {
  script_.push_back(Extended(scan));
}

void HeadlessBackend::Push(Key key) {
  script_.push_back(key);
}

void HeadlessBackend::PushText(std::string_view text) {
  for (char ch : text) PushKey(static_cast<Byte>(ch));
}

void HeadlessBackend::PushResize(int rows, int width) {
  script_.push_back(ResizeTo(rows, width));
}

void HeadlessBackend::PushBreak() {
  script_.push_back(StopFor(StopRequest::Break));
}

void HeadlessBackend::PushQuit() {
  script_.push_back(StopFor(StopRequest::Quit));
}

void HeadlessBackend::PushEvent(const Key& event) {
  script_.push_back(event);
}

std::optional<Key> HeadlessBackend::PollInput() {
  if (script_.empty()) return std::nullopt;
  return HeadlessBackend::WaitInput();  // not an override: polling is no wait
}

Key HeadlessBackend::WaitInput() {
  if (script_.empty()) throw ScriptExhausted();
  const Key event = script_.front();
  script_.pop_front();
  // From the moment the resize is seen, the terminal has its new height.
  if (event.kind == Key::Kind::Resize) {
    rows_ = event.rows;
    cols = event.cols;
  }
  return event;
}

std::string RowText(const Console& c, int row) {
  return RowBytes(c, row, &Cell::ch);
}

std::string RowAttrs(const Console& c, int row) {
  return RowBytes(c, row, &Cell::attr);
}

}  // namespace tome
