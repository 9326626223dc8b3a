// The title bar, the instruction bar with the position indicator, and the
// small writers every dialogue on the bar uses.
#pragma once

#include <string>
#include <string_view>

#include "viewer/reader.h"

namespace tome {

// Draws both bars, then the position indicator.
void DrawInstructionBar(Viewer& r);
// The instruction bar with the indicator again, after a question or a
// message on it; the title bar, which none of them touches, stays.
void RestoreInstructionBar(Viewer& r);
// The line count and percentage of the position indicator.
void DrawIndicator(Viewer& r);
// The title bar afresh with the title of the section on the screen, if the
// document has titled sections.
void ShowCurrentSection(Viewer& r);
// Draws the title bar afresh with section title k in it.
void ShowSectionTitle(Viewer& r, int k);
// Shows text on the instruction bar, waits for a key, restores the bar;
// gives the key (Key::Stop for a stop).
Key ShowMessage(Viewer& r, std::string_view text);
// Writes text at the cursor in CurrentAttr; the cursor ends just after it.
void WriteHere(Viewer& r, std::string_view text);
// Writes text centred between two columns.
void WriteCentred(Viewer& r, int left, int right, int row, Byte attr, std::string_view text);
// The digits of value right-aligned in width columns (longer when needed).
std::string NumberText(unsigned value, unsigned width);
void UseNormalAttr(Viewer& r);

}  // namespace tome
