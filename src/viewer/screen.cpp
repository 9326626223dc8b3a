#include "viewer/screen.h"

#include "viewer/modal.h"

namespace tome {

void GiveScreenBack(Viewer& r) {
  Console& c = r.console;
  BlinkOn(c);
  CursorOn(c);
  c.CurrentAttr = r.start.SavedAttr;
  Window(c, 1, 1, kScreenCols, c.ScreenRows);
  ClrScr(c);
}

void InitScreen(Viewer& r) {
  ReadScreenRows(r);
  BlinkOff(r.console);
  CursorOff(r.console);
}

void ReadScreenRows(Viewer& r) {
  Console& c = r.console;
  if (c.backend == nullptr || c.backend->Rows() == c.ScreenRows) return;
  c.pendingRows = c.backend->Rows();
  ApplyResize(c);
  TakeScreenSize(r);
}

}  // namespace tome
