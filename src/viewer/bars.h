// The title bar, the instruction bar with the position indicator, and the
// small writers every dialogue on the bar uses.
#pragma once

#include <string>
#include <string_view>

#include "viewer/reader.h"

namespace tome {

// Draws both bars, then the position indicator.
void DrawInstructionBar(Reader& r);
// The instruction bar with the indicator again, after a question or a
// message on it; the title bar, which none of them touches, stays.
void RestoreInstructionBar(Reader& r);
// Rewrites the position indicator and the current section title.
void UpdatePosition(Reader& r);
// The line count and percentage of the position indicator.
void DrawIndicator(Reader& r);
// The title bar afresh with the title of the section on the screen, if the
// document has titled sections.
void ShowCurrentSection(Reader& r);
// Draws the title bar afresh with section title k in it.
void ShowSectionTitle(Reader& r, int k);
// Shows text on the instruction bar, waits for a key, restores the bar;
// gives the key (Key::Stop for a stop).
Key ShowMessage(Reader& r, std::string_view text);
// Writes text at the cursor in CurrentAttr; the cursor ends just after it.
void WriteHere(Reader& r, std::string_view text);
// Writes text centred between two columns.
void WriteCentred(Reader& r, int left, int right, int row, Byte attr, std::string_view text);
// The digits of value right-aligned in width columns (longer when needed).
std::string NumberText(unsigned value, unsigned width);
void UseNormalAttr(Reader& r);

}  // namespace tome
