// The reader's side of waiting for a key.
#include "viewer/modal.h"

#include "viewer/bars.h"
#include "viewer/page.h"
#include "viewer/view.h"

namespace tome {

Reader::Reader() {
  console.underlay = [this] {
    TakeScreenSize(*this);
    DrawReaderScreen(*this);
  };
}

void TakeScreenSize(Reader& r) {
  UpdateMarkedBlock(r);
}

void DrawReaderScreen(Reader& r) {
  DrawInstructionBar(r);
  RedrawPage(r);
}

void Redraw(Reader& r) {
  if (!ScreenCovered(r.console)) DrawReaderScreen(r);
  DrawScopes(r.console);
}

bool Stopping(const Reader& r) {
  return Stopping(r.console);
}

}  // namespace tome
