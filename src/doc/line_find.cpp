// The search's line match. A line is stored bytes up to its 0Dh; each byte
// adds the same characters wherever it stands after the hidden prefix (a
// table), so the text is made without the item walk. Run lines, with their
// escapes and counts, take GetLine itself: they are few.
#include "doc/line_find.h"

#include <algorithm>
#include <cstring>

#include "console/keycodes.h"

namespace tome {

namespace {

void Add(char* chars, Byte& len, Byte b) {
  chars[len++] = static_cast<char>(FoldKey(b));
}

// What a byte of an ordinary line adds to the text (GetLine without
// controls), upper-cased; `phrase` the characters of a phrase code, or
// null where the byte stands for itself.
void Expand(Byte b, const std::string_view* phrase, char* chars, Byte& len) {
  len = 0;
  if (IsEmphasisCode(b)) return;
  if (b == kTab) {
    std::fill_n(chars, kTabWidth, ' ');
    len = kTabWidth;
  } else if (phrase != nullptr) {
    for (const char c : *phrase) Add(chars, len, static_cast<Byte>(c));
  } else {
    Add(chars, len, b);
  }
}

bool Holds(std::string_view chars, char c) {
  return chars.find(c) != std::string_view::npos;
}

}  // namespace

LineFinder::LineFinder(const Document& d, std::string_view wanted) : doc_(d), wanted_(wanted) {
  const bool phrased = d.header->PhraseCoded != 0 && d.phrases != nullptr;
  for (unsigned b = 0; b < 256; ++b) {
    const Byte byte = static_cast<Byte>(b);
    Expand(byte, nullptr, literal_[b].chars, literal_[b].len);
    const bool isPhrase = phrased && IsPhraseCode(byte);
    const std::string_view phrase = isPhrase ? d.phrases->entries[b - kFirstPhrase].view() : "";
    Expand(byte, isPhrase ? &phrase : nullptr, coded_[b].chars, coded_[b].len);
    // The stored byte itself counts too: a hidden prefix keeps it as it is.
    if (!wanted_.empty()) {
      const std::string_view coded(coded_[b].chars, coded_[b].len);
      mayStart_[b] = static_cast<char>(FoldKey(byte)) == wanted_[0] || Holds(coded, wanted_[0]);
    }
  }
}

std::size_t LineFinder::Find(LineNo line) {
  if (wanted_.empty() || line < 1 || line > LineCount(doc_)) return std::string::npos;
  const std::size_t start = LineStart(doc_, line);
  const Byte first = ByteAt(doc_, start);
  if (first == kRunWithAttrs || first == kRunWithoutAttrs) return FindInRunLine(line);
  if (start >= doc_.textSize) return std::string::npos;  // reads as an empty line
  const Byte* from = doc_.text + start;
  const void* lineEnd = std::memchr(from, kLineEnd, doc_.textSize - start);
  const Byte* to =
      lineEnd != nullptr ? static_cast<const Byte*>(lineEnd) : doc_.text + doc_.textSize;
  if (std::none_of(from, to, [this](Byte b) { return mayStart_[b]; })) return std::string::npos;
  return FindInCoded(start, static_cast<std::size_t>(to - doc_.text));
}

std::size_t LineFinder::FindInRunLine(LineNo line) {
  DecodeState s;
  GetLine(doc_, s, line, runText_, false);
  for (char& c : runText_) c = static_cast<char>(FoldKey(static_cast<Byte>(c)));
  return runText_.find(wanted_);
}

std::size_t LineFinder::FindInCoded(std::size_t p, std::size_t end) {
  const bool literal = doc_.header->PhraseCoded != 0 && p < end && doc_.text[p] == kLiteralMark;
  if (literal) ++p;
  const std::string_view stored(reinterpret_cast<const char*>(doc_.text) + p, end - p);
  const std::size_t prefix = std::min(HiddenPrefixLength(stored), kMaxLineChars);
  std::size_t n = 0;
  for (; n < prefix; ++n) text_[n] = static_cast<char>(FoldKey(static_cast<Byte>(stored[n])));
  const Expansions& table = literal ? literal_ : coded_;
  for (std::size_t i = prefix; i < stored.size() && n < kMaxLineChars; ++i) {
    const Expansion& e = table[static_cast<Byte>(stored[i])];
    std::memcpy(text_ + n, e.chars, kTabWidth);
    n += e.len;
  }
  return std::string_view(text_, std::min(n, kMaxLineChars)).find(wanted_);
}

}  // namespace tome
