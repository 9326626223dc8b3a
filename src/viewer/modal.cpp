// The reader's side of waiting for a key.
#include "viewer/modal.h"

#include "viewer/bars.h"
#include "viewer/page.h"
#include "viewer/view.h"

namespace tome {

namespace {

// The screen under every state over the page: both bars and the page.
void DrawReaderScreen(Viewer& r) {
  DrawInstructionBar(r);
  RedrawPage(r);
}

}  // namespace

Viewer::Viewer() {
  console.underlay = [this] {
    TakeScreenSize(*this);
    DrawReaderScreen(*this);
  };
}

void TakeScreenSize(Viewer& r) {
  UpdateMarkedBlock(r);
}

void Redraw(Viewer& r) {
  if (!ScreenCovered(r.console)) DrawReaderScreen(r);
  DrawScopes(r.console);
}

bool Stopping(const Viewer& r) {
  return Stopping(r.console);
}

}  // namespace tome
