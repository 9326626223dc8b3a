// The information window (key I) and the bookmark (S sets, Ctrl-S returns).
#pragma once

#include "viewer/reader.h"

namespace tome {

// Bright white on blue, or light grey on black on a monochrome display.
void PopupColours(const Reader& r, Byte& fg, Byte& bg);
void ShowInfoWindow(Reader& r);
void SetBookmark(Reader& r);
void ReturnToBookmark(Reader& r);

}  // namespace tome
