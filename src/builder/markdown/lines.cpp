// Source lines written from styled characters, the prefixes of quotes and
// list items, and greedy wrapping.
#include <algorithm>

#include "builder/cp437.h"
#include "builder/input.h"
#include "builder/markdown/layout.h"

namespace tome::md {

namespace {

struct Markup {
  const char* on;
  const char* off;
};
// By Style; the format's emphasis does not nest, so one is open at a time.
constexpr Markup kMarkup[] = {{"", ""}, {"{b}", "{/b}"}, {"{i}", "{/i}"}, {"{u}", "{/u}"}};

std::string StoredBytes(char32_t c) {
  if (std::optional<std::uint8_t> b = Cp437FromUnicode(c)) return std::string(1, char(*b));
  return std::string(NearestForm(c).value_or("?"));
}

}  // namespace

// An emphasis code stands for the markup among the first bytes.
constexpr char kCodeByte = static_cast<char>(kBoldOn);

void SourceLine::Switch(Style s) {
  if (s == style_) return;
  text_ += kMarkup[static_cast<int>(style_)].off;
  text_ += kMarkup[static_cast<int>(s)].on;
  style_ = s;
  if (head_.size() < 3) head_ += kCodeByte;
}

void SourceLine::Write(char32_t c) {
  if (c == '{')
    text_ += "{{";
  else
    AppendUtf8(text_, c);
  if (head_.size() < 3) head_ += StoredBytes(c);
}

void SourceLine::Put(char32_t c, Style s) {
  if (blanks_ > 0 && s != style_) Switch(Style::Plain);
  for (; blanks_ > 0; --blanks_) Write(' ');
  Switch(s);
  Write(c);
}

void SourceLine::Add(char32_t c, Style s) {
  if (c == 0) return;
  columns_ += Columns(c);
  if (c == ' ') return void(++blanks_);
  Put(c, s);
}

void SourceLine::Add(std::u32string_view s, Style st) {
  for (char32_t c : s) Add(c, st);
}

void SourceLine::Add(const Word& w) {
  for (const Char& c : w.chars) Add(c.c, c.style);
}

std::string SourceLine::Finish(bool guard) {
  Switch(Style::Plain);
  return guard ? GuardedLine(head_, text_) : text_;
}

// Deeper prefixes are not drawn, so that every line keeps room for text.
constexpr int kMostPrefix = 40;

void Writer::Push(std::u32string first, std::u32string rest) {
  if (Columns(Prefix(true)) + Columns(first) > kMostPrefix) first.clear(), rest.clear();
  frames_.push_back({std::move(first), std::move(rest)});
}

void Writer::Pop() {
  frames_.pop_back();
}

std::u32string Writer::Prefix(bool forBlank) const {
  std::u32string p;
  for (const Frame& f : frames_) p += forBlank || f.used ? f.rest : f.first;
  return p;
}

void Writer::Blank() {
  blank_ = Prefix(true);
}

SourceLine Writer::Start() {
  SourceLine l;
  l.Add(Prefix(false));
  for (Frame& f : frames_) f.used = true;
  return l;
}

void Writer::Emit(std::string text, int line) {
  if (blank_ && !fresh_) {
    SourceLine b;
    b.Add(*blank_);
    lines.push_back({b.Finish(), line});
  }
  blank_.reset();
  lines.push_back({std::move(text), line});
  fresh_ = false;
}

void Writer::Put(SourceLine& l, int line) {
  Emit(l.Finish(), line);
}

void Writer::Note(std::u32string_view text, int line) {
  SourceLine l;
  l.Add(U"-C-" + Prefix(true));
  l.Add(text);
  Emit(l.Finish(false), line);
}

void Writer::Directive(std::string text, int line) {
  lines.push_back({std::move(text), line});
  blank_.reset();
  fresh_ = true;
}

void Writer::PageBreak() {
  blank_.reset();
  lines.push_back({"{pb}", lines.empty() ? 1 : lines.back().line});
}

void Writer::Painted(std::string text, int line) {
  Emit(std::move(text), line);
}

int Writer::Room() const {
  return kWrapColumns - Columns(Prefix(false));
}

int Writer::Most() const {
  return static_cast<int>(kMaxLineChars) - Columns(Prefix(false));
}

namespace {

// A word longer than a line can hold is cut into pieces that fit.
std::vector<Word> Pieces(const Word& w, int most, Report& r) {
  if (StoredSize(w) <= most) return {w};
  r.Warn(w.line, "a word of " + std::to_string(Columns(w)) + " columns is split: a line holds " +
                     std::to_string(most) + " here");
  std::vector<Word> pieces(1, Word{{}, w.line});
  int n = 0;
  Style run = Style::Plain;
  for (const Char& c : w.chars) {
    if (n + StoredSize(c, run) > most)
      pieces.push_back(Word{{}, w.line}), n = 0, run = Style::Plain;
    n += StoredSize(c, run);
    run = c.style;
    pieces.back().chars.push_back(c);
  }
  return pieces;
}

// Breaks at the start or the end of a paragraph leave no empty lines.
void Trim(std::vector<Lined>& lines) {
  while (!lines.empty() && lines.back().words.empty()) lines.pop_back();
  auto first =
      std::find_if(lines.begin(), lines.end(), [](const Lined& l) { return !l.words.empty(); });
  lines.erase(lines.begin(), first);
}

}  // namespace

std::vector<Lined> Wrap(const Flow& f, int width, int most, Report& r) {
  std::vector<Lined> lines;
  int used = -1;  // columns on the last line, -1 for none
  for (const Word& w : f) {
    if (w.isBreak) {
      lines.push_back({{}, w.line}), used = -1;
      continue;
    }
    for (Word& piece : Pieces(w, most, r)) {
      const int n = Columns(piece);
      if (lines.empty() || (used >= 0 && used + 1 + n > width))
        lines.push_back({{}, w.line}), used = -1;
      used += 1 + n;
      lines.back().words.push_back(std::move(piece));
    }
  }
  Trim(lines);
  return lines;
}

}  // namespace tome::md
