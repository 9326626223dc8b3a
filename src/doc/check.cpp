// The checks of CheckDocument, one per part of the header; the first fault
// found is the one reported.
#include "doc/check.h"

#include <initializer_list>

#include "doc/document.h"

namespace tome {

namespace {

// Holds references into the caller's document, so it must not outlive the CheckDocument call that
// builds it.
struct Blocks {
  const Document& d;
  const DocHeader& h;
  std::size_t textSize;
  const PhraseTable& phrases;
};

// The limits of the document's form.
std::size_t MaxLines(const Blocks& b) {
  return IsLarge(b.d) ? kMaxLargeLines : kMaxLines;
}
std::size_t MaxTextBytes(const Blocks& b) {
  return IsLarge(b.d) ? kMaxLargeTextBytes : kMaxTextBytes;
}

std::string Num(std::size_t n) {
  return std::to_string(n);
}

std::string Text(const Blocks& b) {
  // A text of exactly the limit passes: 65535 bytes in the small form.
  if (b.textSize <= MaxTextBytes(b)) return "";
  return "the text is " + Num(b.textSize) + " bytes long; at most " + Num(MaxTextBytes(b));
}

std::string Lines(const Blocks& b) {
  const std::size_t n = LineCount(b.d);
  if (n == 0) return "the document has no lines";
  if (n > MaxLines(b)) return "the document has " + Num(n) + " lines; at most " + Num(MaxLines(b));
  // The index also holds the menu-screen lines, so a count that passed above can still overfill
  // it: 16700 lines and 200 menu-screen lines make 16900, past 16800.
  if (IndexedLines(b.d) <= MaxLines(b)) return "";
  return "LineCount " + Num(n) + " and MenuScreenLines " + Num(b.h.MenuScreenLines) + " pass " +
         Num(MaxLines(b));
}

// Needs Lines to have passed: beyond the small form's table LineStart gives 0, which would look
// like a good start.
std::string LineStarts(const Blocks& b) {
  for (std::size_t i = 1; i <= IndexedLines(b.d); ++i) {
    const std::size_t at = LineStart(b.d, i);
    if (at >= b.textSize)
      return "line " + Num(i) + " starts at byte " + Num(at) + ", past the end of the " +
             Num(b.textSize) + "-byte text";
  }
  return "";
}

std::string SectionCounts(const Blocks& b) {
  const std::size_t s = b.h.SectionCount, t = b.h.SectionTitleCount;
  if (s > kMaxSections) return Num(s) + " sections; at most " + Num(kMaxSections);
  // Fewer titles than sections is allowed. The titles' own limit is left to Strings: 60 titles for
  // 70 sections pass here and are refused there.
  if (t > s) return Num(t) + " section titles but " + Num(s) + " section starts";
  return "";
}

std::string SectionStarts(const Blocks& b) {
  const std::size_t n = LineCount(b.d);
  for (std::size_t i = 1, before = 0; i <= b.h.SectionCount; ++i) {
    const std::size_t at = SectionStart(b.d, i);
    if (at == 0 || at > n)
      return "section " + Num(i) + " starts at line " + Num(at) + ", outside the " + Num(n) +
             " lines";
    // Starts must strictly ascend, so 5 followed by 5 is a fault. Section 1 cannot fail here,
    // since before is 0 and a start of 0 was caught above; the message therefore never names a
    // section 0.
    if (at <= before)
      return "section " + Num(i) + " starts at line " + Num(at) + ", not after section " +
             Num(i - 1) + " at line " + Num(before);
    before = at;
  }
  return "";
}

template <std::size_t N>
std::string Length(const PString<N>& s, const std::string& what) {
  // Tests the stored length byte itself, because view() cuts a longer one to N and would hide the
  // fault.
  if (s.len <= N) return "";
  return what + " is " + Num(s.len) + " characters long; at most " + Num(N);
}

// The first count strings of a table of most.
template <std::size_t N>
std::string Lengths(const PString<N>* s, std::size_t count, std::size_t most, const char* what) {
  // Must come before the loop, which indexes the array directly, without the bounds test of the
  // 1-based accessors.
  if (count > most) return Num(count) + " " + what + "s; at most " + Num(most);
  for (std::size_t i = 0; i < count; ++i) {
    if (std::string fault = Length(s[i], std::string(what) + " " + Num(i + 1)); !fault.empty())
      return fault;
  }
  return "";
}

// The list is built in full before the call, so every check in it runs even when the first one
// fails; each has to be safe without the others.
std::string First(std::initializer_list<std::string> faults) {
  for (const std::string& f : faults)
    if (!f.empty()) return f;
  return "";
}

std::string Strings(const Blocks& b) {
  const DocHeader& h = b.h;
  // Only the strings within their counts are looked at; unused slots may hold anything.
  return First({Length(h.DocTitle, "the title"),
                Lengths(h.MenuHeadingLines, h.MenuHeadingCount, kMaxHeadingLines, "heading line"),
                Lengths(h.SectionTitles, h.SectionTitleCount, kMaxTitledSections, "section title"),
                Lengths(h.InfoLines, h.InfoLineCount, kMaxInfoLines, "info line")});
}

std::string Phrases(const Blocks& b) {
  if (b.h.PhraseCoded == 0) return "";
  // Starting from the capacity lets one comparison cover both limit and order: lengths 6, 5, 5, 2
  // pass, while 4 followed by 5 fails. All the entries must be filled, as a length of 0 is below
  // 2.
  std::size_t before = kPhraseChars;
  for (std::size_t k = 0; k < kPhraseCount; ++k) {
    const std::size_t len = b.phrases.entries[k].len;
    if (len < 2 || len > before)
      return "phrase " + Num(k) + " is " + Num(len) + " characters long; entries hold 2 to " +
             Num(kPhraseChars) + ", longest first";
    before = len;
  }
  return "";
}

std::string Within(std::size_t value, std::size_t lo, std::size_t hi, const char* what) {
  if (value >= lo && value <= hi) return "";
  return std::string(what) + " is " + Num(value) + "; " + Num(lo) + " to " + Num(hi);
}

std::string Settings(const Blocks& b) {
  const DocHeader& h = b.h;
  // The menu style is one byte and its upper limit is 255, so only 0 can fail there. An output
  // permission of 4 or more is refused.
  return First(
      {Within(h.LeftMargin, 0, kMaxMargin, "the margin"),
       Within(h.SchemeNumber, 0, kMaxSchemeNumber, "the colour scheme"),
       Within(h.MenuStyle, kFirstMenuStyle, kMaxMenuStyle, "the menu style"),
       Within(h.OutputPermission, 0, Byte(OutputPermission::Block), "the output permission")});
}

using Check = std::string (*)(const Blocks&);
// The section counts come before the starts: a large document's table of
// them is only as long as the header's count.
constexpr Check kChecks[] = {Text,          Lines,   LineStarts, SectionCounts,
                             SectionStarts, Strings, Phrases,    Settings};

}  // namespace

// The header and phrases pointers must be set, as both are dereferenced before any check runs; the
// phrase table is needed even when PhraseCoded is 0.
std::string CheckDocument(const Document& d) {
  const Blocks b{d, *d.header, d.textSize, *d.phrases};
  for (Check check : kChecks) {
    if (std::string fault = check(b); !fault.empty()) return fault;
  }
  return "";
}

}  // namespace tome
