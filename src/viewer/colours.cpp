// The colour scheme table and the ways a scheme is chosen.
#include "viewer/colours.h"

#include <algorithm>
#include <cctype>

namespace tome {

namespace {

struct SchemeRow {
  Byte normal, bold, italic, underline, bar;
};

// Row 1 is the document's own and is read from the header instead.
constexpr SchemeRow kColourSchemeTable[kLastScheme + 1] = {
    {0x07, 0x0E, 0x0A, 0x0F, 0x70}, {0x00, 0x00, 0x00, 0x00, 0x00}, {0x07, 0x0C, 0x0E, 0x0A, 0x40},
    {0x07, 0x0E, 0x0F, 0x03, 0x80}, {0x07, 0x0F, 0x0E, 0x03, 0x1E}, {0x0F, 0x0E, 0x0B, 0x0A, 0x4F},
    {0x02, 0x03, 0x0E, 0x0F, 0x80}, {0x0E, 0x0F, 0x0A, 0x0B, 0x1F}, {0x03, 0x0F, 0x0E, 0x04, 0x90},
    {0x03, 0x0F, 0x02, 0x04, 0x30}, {0x1F, 0x1E, 0x1A, 0x1C, 0x90}, {0x1F, 0x1E, 0x1A, 0x13, 0x70},
    {0x1F, 0x1E, 0x1A, 0x1B, 0x30}, {0x1E, 0x1F, 0x1B, 0x17, 0x70}, {0x1A, 0x1F, 0x1E, 0x1B, 0x90},
    {0x9F, 0x9E, 0x9A, 0x9B, 0x70}, {0x5E, 0x5F, 0x5A, 0x5B, 0x40}, {0x8F, 0x8E, 0x8A, 0x8B, 0x70},
    {0xF0, 0xF1, 0xF4, 0xF2, 0x70},
};
// Without colours the three emphases must still look different: bold is
// bright, italic reversed, underline underlined (what a terminal without
// colours can show).
constexpr SchemeRow kMonoScheme0 = {0x07, 0x0F, 0x70, 0x01, 0x70};

constexpr std::size_t kArgumentChars = 6;

SchemeRow SchemeFor(const Viewer& r, int n) {
  const DocHeader& h = Header(r);
  if (n == 0 && !ColourDisplay(r.console)) return kMonoScheme0;
  if (n == 1) {
    return {h.DocNormalAttr, h.DocBoldAttr, h.DocItalicAttr, h.DocUnderlineAttr, h.DocBarAttr};
  }
  return kColourSchemeTable[std::min(n, kLastScheme)];
}

// A decimal whole number with an optional sign, nothing else.
bool ReadWholeNumber(std::string_view s, int& value) {
  const bool negative = !s.empty() && s.front() == '-';
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
  if (s.empty()) return false;
  value = 0;
  for (char ch : s) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    value = value * 10 + (ch - '0');
  }
  if (negative) value = -value;
  return true;
}

}  // namespace

SchemeArgument ReadSchemeArgument(const std::vector<std::string>& args) {
  SchemeArgument a;
  if (args.size() != 1) return a;
  a.given = true;
  a.valid = ReadWholeNumber(std::string_view(args[0]).substr(0, kArgumentChars), a.number) &&
            a.number >= 0 && a.number <= kLastScheme;
  return a;
}

std::string SchemeArgumentMessage() {
  return "\nValid colours 0.." + std::to_string(kLastScheme) + "\n";
}

void ApplyScheme(Viewer& r, int n) {
  const SchemeRow row = SchemeFor(r, n);
  ColourState& k = r.colours;
  k.NormalAttr = row.normal;
  k.BoldAttr = row.bold;
  k.ItalicAttr = row.italic;
  k.UnderlineAttr = row.underline;
  k.BarAttr = row.bar;
}

bool ChooseScheme(Viewer& r) {
  ApplyScheme(r, ColourDisplay(r.console) ? r.settings.SchemeNumber : 0);
  const SchemeArgument a = ReadSchemeArgument(r.args);
  if (a.given && !a.valid) return false;
  // The argument picks the colours only: Alt-C goes on from the document's number.
  if (a.given) ApplyScheme(r, a.number);
  return true;
}

void SetPromptAttr(Viewer& r) {
  const Byte n = r.settings.SchemeNumber;
  r.colours.PromptAttr = (n == 4 || n == 7) ? MakeAttr(15, 0) : MakeAttr(15, 1);
}

void AdjustMarkAttr(Viewer& r) {
  ColourState& k = r.colours;
  if (BackgroundOf(k.MarkAttr) == BackgroundOf(k.NormalAttr)) k.MarkAttr = MakeAttr(7, 0);
}

void NextScheme(Viewer& r) {
  Byte& n = r.settings.SchemeNumber;
  n = n >= kLastScheme ? 0 : static_cast<Byte>(n + 1);
  ApplyScheme(r, n);
  SetPromptAttr(r);
}

}  // namespace tome
