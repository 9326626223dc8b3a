// ICU's transliterators, made once and only when needed: making one reads
// its rules (tens of milliseconds, more for Han), far more than a file's
// text takes; what they write is kept.
#include "builder/latin.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace tome {

namespace {

std::mutex& Lock() {
  static std::mutex m;
  return m;
}

// Null when ICU lacks the rules, and then nothing is written otherwise.
std::unique_ptr<icu::Transliterator> Made(const char* id) {
  UErrorCode e = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> t(
      icu::Transliterator::createInstance(id, UTRANS_FORWARD, e));
  return U_SUCCESS(e) ? std::move(t) : nullptr;
}

icu::UnicodeString Unicode(std::u32string_view s) {
  return icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(s.data()),
                                       static_cast<int32_t>(s.size()));
}

std::u32string Utf32(const icu::UnicodeString& u) {
  std::u32string s(static_cast<std::size_t>(u.countChar32()), U'\0');
  UErrorCode e = U_ZERO_ERROR;
  u.toUTF32(reinterpret_cast<UChar32*>(s.data()), static_cast<int32_t>(s.size()), e);
  return s;
}

// Called with the lock held, as is everything below that writes.
std::u32string Transliterated(const icu::Transliterator* t, std::u32string_view s) {
  if (t == nullptr) return std::u32string(s);
  icu::UnicodeString u = Unicode(s);
  t->transliterate(u);
  return Utf32(u);
}

UScriptCode Script(char32_t c) {
  UErrorCode e = U_ZERO_ERROR;
  const UScriptCode s = uscript_getScript(static_cast<UChar32>(c), &e);
  return U_SUCCESS(e) ? s : USCRIPT_INVALID_CODE;
}

bool IsLetter(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool IsOtherScriptLetter(char32_t c) {
  if (c < 0x80) return false;
  const UScriptCode s = Script(c);
  return IsLetter(c) && s != USCRIPT_LATIN && s != USCRIPT_COMMON && s != USCRIPT_INHERITED;
}

// ASCII without its combining marks, or nothing when anything else is left.
std::optional<std::string> Plain(std::u32string_view latin) {
  std::string s;
  for (char32_t c : latin) {
    if (u_charType(static_cast<UChar32>(c)) == U_NON_SPACING_MARK) continue;
    if (c < 0x20 || c > 0x7E) return std::nullopt;
    s += static_cast<char>(c);
  }
  return s.empty() ? std::nullopt : std::optional(s);
}

// The letters of European languages that do not decompose. With the
// decomposition they spare most files the making of a transliterator.
struct Undecomposed {
  char32_t from;
  std::string_view to;
};
constexpr Undecomposed kUndecomposed[] = {
    {0x0110, "D"}, {0x0111, "d"}, {0x0126, "H"}, {0x0127, "h"}, {0x0131, "i"},
    {0x013F, "L"}, {0x0140, "l"}, {0x0141, "L"}, {0x0142, "l"}, {0x0149, "'n"},
    {0x014A, "N"}, {0x014B, "n"}, {0x0166, "T"}, {0x0167, "t"}, {0x1E9E, "SS"}};

// A letter as its compatibility decomposition less the marks (ř r, ǅ Dz,
// ﬁ fi), else the table; any character as ICU's Latin-ASCII writes it.
std::optional<std::string> PlainLetters(char32_t c) {
  UErrorCode e = U_ZERO_ERROR;
  const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(e);
  // Not for signs: ≠ is = and a combining slash.
  if (IsLetter(c) && U_SUCCESS(e))
    if (auto s = Plain(Utf32(nfkd->normalize(Unicode(std::u32string(1, c)), e))); s && U_SUCCESS(e))
      return s;
  for (const Undecomposed& u : kUndecomposed)
    if (u.from == c) return std::string(u.to);
  static const std::unique_ptr<icu::Transliterator> toAscii = Made("Latin-ASCII");
  return Plain(Transliterated(toAscii.get(), std::u32string(1, c)));
}

// A node's value stays where it is as the table grows.
const std::optional<std::string>& AsciiOf(char32_t c) {
  static std::unordered_map<char32_t, std::optional<std::string>> known;
  auto it = known.find(c);
  if (it == known.end()) it = known.emplace(c, PlainLetters(c)).first;
  return it->second;
}

// A run in Latin letters, then each letter with marks as ASCII: one
// letter at a time, as ICU's Latin-ASCII would take far longer over the
// whole. Kept, since a text says its words again and again.
const std::u32string& Written(std::u32string_view run) {
  static const std::unique_ptr<icu::Transliterator> toLatin = Made("Any-Latin");
  static std::unordered_map<std::u32string, std::u32string> known;
  std::u32string key(run);
  auto it = known.find(key);
  if (it != known.end()) return it->second;
  std::u32string out;
  for (char32_t c : Transliterated(toLatin.get(), run)) {
    if (c < 0x80) {
      out += c;
    } else if (const std::optional<std::string>& a = AsciiOf(c)) {
      out.append(a->begin(), a->end());
    } else if (u_charType(static_cast<UChar32>(c)) != U_NON_SPACING_MARK) {
      out += c;
    }
  }
  return known.emplace(std::move(key), std::move(out)).first->second;
}

}  // namespace

std::optional<std::string_view> PlainLatinLetter(char32_t c) {
  if (c < 0x80 || Script(c) != USCRIPT_LATIN || !IsLetter(c)) return std::nullopt;
  std::lock_guard<std::mutex> hold(Lock());
  const std::optional<std::string>& a = AsciiOf(c);
  return a ? std::optional<std::string_view>(*a) : std::nullopt;
}

std::u32string Composed(std::u32string_view s) {
  // Below U+0300 there is neither a combining mark nor a form to compose.
  if (std::all_of(s.begin(), s.end(), [](char32_t c) { return c < 0x300; }))
    return std::u32string(s);
  UErrorCode e = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(e);
  if (U_FAILURE(e)) return std::u32string(s);
  const icu::UnicodeString u = nfc->normalize(Unicode(s), e);
  return U_SUCCESS(e) ? Utf32(u) : std::u32string(s);
}

std::vector<LatinRun> LatinRuns(std::u32string_view s, bool (*kept)(char32_t)) {
  std::vector<LatinRun> runs;
  auto inRun = [kept](char32_t c) { return !kept(c) || IsOtherScriptLetter(c); };
  for (std::size_t i = 0; i < s.size();) {
    if (!inRun(s[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    bool needed = false;
    for (; end < s.size() && inRun(s[end]); ++end) needed = needed || !kept(s[end]);
    const std::u32string_view run = s.substr(i, end - i);
    if (needed) {
      std::lock_guard<std::mutex> hold(Lock());
      if (const std::u32string& latin = Written(run); latin != run) runs.push_back({i, end, latin});
    }
    i = end;
  }
  return runs;
}

}  // namespace tome
