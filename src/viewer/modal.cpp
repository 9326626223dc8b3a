// The reader's side of waiting for a key.
#include "viewer/modal.h"

#include "viewer/bars.h"
#include "viewer/page.h"
#include "viewer/view.h"

namespace tome {

void TakeScreenSize(Reader& r) {
  UpdateMarkedBlock(r);
}

Key AwaitKey(Reader& r, const std::function<void()>& redraw) {
  return AwaitKey(r.console, [&] {
    TakeScreenSize(r);
    redraw();
  });
}

void DrawReaderScreen(Reader& r) {
  DrawInstructionBar(r);
  RedrawPage(r);
}

bool Stopping(const Reader& r) {
  return Stopping(r.console);
}

}  // namespace tome
