// The search's line match. A line is stored bytes up to its 0Dh; each byte
// adds the same characters wherever it stands after the hidden prefix (a
// table), so the text is made without the item walk. Run lines, with their
// escapes and counts, take GetLine itself: they are few.
#include "doc/line_find.h"

#include <algorithm>
#include <bit>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// Where line i (1-based, up to LineCount) starts: LineStart without its
// checks of the table, which the finder makes once.
std::size_t StartOf(const Document& d, LineNo i) {
  return IsLarge(d) ? d.large.lineStart[i - 1].get() : d.header->LineStart[i - 1].get();
}

}  // namespace

LineFinder::LineFinder(const Document& d, std::string_view wanted)
    : doc_(d),
      lines_(std::min<std::size_t>(LineCount(d), IsLarge(d) ? d.large.indexedLines : kMaxLines)),
      wanted_(wanted) {
  const bool phrased = d.header->PhraseCoded != 0 && d.phrases != nullptr;
  for (unsigned b = 0; b < 256; ++b) {
    const Byte byte = static_cast<Byte>(b);
    Expand(byte, nullptr, literal_[b].chars, literal_[b].len);
    const bool isPhrase = phrased && IsPhraseCode(byte);
    const std::string_view phrase = isPhrase ? d.phrases->entries[b - kFirstPhrase].view() : "";
    Expand(byte, isPhrase ? &phrase : nullptr, coded_[b].chars, coded_[b].len);
  }
  std::string kinds;  // wanted's characters, each once, in the order met
  for (const char c : wanted_) {
    if (kinds.size() < 32 && !Holds(kinds, c)) kinds += c;
  }
  needed_ = kinds.empty() ? 0 : static_cast<std::uint32_t>((std::uint64_t{1} << kinds.size()) - 1);
  for (unsigned b = 0; b < 256; ++b) {
    // The stored byte itself counts too: a hidden prefix keeps it as it is.
    const std::string_view coded(coded_[b].chars, coded_[b].len);
    const char itself = static_cast<char>(FoldKey(static_cast<Byte>(b)));
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      if (itself == kinds[k] || Holds(coded, kinds[k])) mayGive_[b] |= std::uint32_t{1} << k;
    }
  }
}

std::size_t LineFinder::Find(LineNo line) {
  if (wanted_.empty() || line < 1 || line > lines_) return std::string::npos;
  const std::size_t start = StartOf(doc_, line);
  const Byte first = ByteAt(doc_, start);
  if (first == kRunWithAttrs || first == kRunWithoutAttrs) return FindInRunLine(line);
  if (start >= doc_.textSize) return std::string::npos;  // reads as an empty line
  const Byte* from = doc_.text + start;
  const void* lineEnd = std::memchr(from, kLineEnd, doc_.textSize - start);
  const Byte* to =
      lineEnd != nullptr ? static_cast<const Byte*>(lineEnd) : doc_.text + doc_.textSize;
  if ((Given(from, to) & needed_) != needed_) return std::string::npos;
  return FindInCoded(start, static_cast<std::size_t>(to - doc_.text));
}

// What the bytes may give, ORed four ways at once to keep the chain short.
std::uint32_t LineFinder::Given(const Byte* from, const Byte* to) const {
  std::uint32_t g[4] = {};
  for (; to - from >= 4; from += 4) {
    for (int k = 0; k < 4; ++k) g[k] |= mayGive_[from[k]];
  }
  for (; from != to; ++from) g[0] |= mayGive_[*from];
  return g[0] | g[1] | g[2] | g[3];
}

// Sixteen places at a time: those whose first character and last one are
// wanted's are then compared in full.
std::size_t LineFinder::Leftmost(std::size_t n) const {
  const std::size_t m = wanted_.size();
  if (m > n) return std::string::npos;
  const std::size_t lastStart = n - m;
#ifdef __SSE2__
  const __m128i first = _mm_set1_epi8(wanted_[0]), last = _mm_set1_epi8(wanted_[m - 1]);
  for (std::size_t i = 0; i <= lastStart; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_ + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_ + i + m - 1));
    auto both = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
    if (lastStart - i < 15) both &= (2u << (lastStart - i)) - 1;
    for (; both != 0; both &= both - 1) {
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(both));
      if (std::memcmp(text_ + at, wanted_.data(), m) == 0) return at;
    }
  }
  return std::string::npos;
#else
  return std::string_view(text_, n).find(wanted_);
#endif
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
  return Leftmost(std::min(n, kMaxLineChars));
}

}  // namespace tome
