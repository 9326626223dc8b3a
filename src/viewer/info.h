// The information window (key I) and the bookmark (S sets, Ctrl-S returns).
#pragma once

#include "viewer/reader.h"

namespace tome {

// Bright white on blue, or light grey on black on a monochrome display.
void PopupColours(const Viewer& r, Byte& fg, Byte& bg);
void ShowInfoWindow(Viewer& r);
void SetBookmark(Viewer& r);
void ReturnToBookmark(Viewer& r);

}  // namespace tome
