/*
 * Takes the console over for reading, after matching its size to the back end's, and later hands
 * it back cleared in the attribute saved at start-up.
 */
#include "viewer/screen.h"

#include "viewer/modal.h"

namespace tome {

void GiveScreenBack(Viewer& r) {
  Console& c = r.console;
  BlinkOn(c);
  CursorOn(c);
  c.CurrentAttr = r.start.SavedAttr;
  Window(c, 1, 1, c.ScreenCols, c.ScreenRows);
  ClrScr(c);
}

void InitScreen(Viewer& r) {
  ReadScreenRows(r);
  BlinkOff(r.console);
  CursorOff(r.console);
}

void ReadScreenRows(Viewer& r) {
  Console& c = r.console;
  Backend* b = c.backend;
  // Without a back end, or with both sizes unchanged, nothing is touched.
  if (b == nullptr || (b->Rows() == c.ScreenRows && b->Cols() == c.ScreenCols)) return;
  c.pendingRows = b->Rows();
  c.pendingCols = b->Cols();
  ApplyResize(c);
  TakeScreenSize(r);
}

}  // namespace tome
