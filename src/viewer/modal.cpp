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

// The page is drawn afresh for the new size: the found characters go.
void TakeScreenSize(Viewer& r) {
  UpdateMarkedBlock(r);
  ForgetFound(r);
}

void DrawScreen(Viewer& r) {
  if (!ScreenCovered(r.console)) DrawReaderScreen(r);
  DrawScopes(r.console);
}

void Redraw(Viewer& r) {
  ReturnToPage(r);
  DrawScreen(r);
}

void ReturnToPage(Viewer& r) {
  ForgetFound(r);
}

bool Stopping(const Viewer& r) {
  return Stopping(r.console);
}

}  // namespace tome
