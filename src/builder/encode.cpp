// Line codings: ordinary lines through the dynamic programme (literal when
// that is shorter or needed), painted lines as runs with attributes, @literal
// lines as runs without.
#include "builder/encode.h"

#include <map>
#include <set>

#include "builder/columns.h"
#include "builder/line_coder.h"
#include "builder/phrase_choice.h"

namespace tome {

namespace {

// Where eight blanks may become a tab: only where all eight columns lie
// within the screen at no horizontal offset, since beyond column 80 the
// reader stops at a blank but passes over a tab, which decides the right
// marker. A tab that must stay one is a plain byte of the text.
std::vector<bool> TabPlaces(std::string_view t, const std::vector<int>& col) {
  std::vector<bool> at(t.size(), false);
  int blanks = 0;
  for (std::size_t i = t.size(); i-- > 0;) {
    blanks = t[i] == ' ' ? blanks + 1 : 0;
    at[i] = blanks >= kTabWidth && col[i] + kTabWidth <= kScreenCols;
  }
  return at;
}

LineSpec Spec(std::string_view t, const LineCoding& how, bool phrases) {
  LineSpec s;
  s.text = t;
  s.rawPrefix = HiddenPrefixLength(t);
  s.tabAt = TabPlaces(t, Columns(t, s.rawPrefix, how.margin, how.pageBreak));
  s.highBytesPlain = !phrases;
  return s;
}

struct Coding {
  std::vector<Step> steps;
  int cost = kNoCoding;
};

Coding Best(std::string_view t, const LineCoding& how, bool phrases) {
  LineSpec s = Spec(t, how, phrases);
  PhraseUse p{phrases ? how.phrases : nullptr, -1};
  std::vector<int> cost;
  SuffixCosts(s, p, cost);
  if (cost[0] >= kNoCoding) return {};
  return {BestSteps(s, p, cost), cost[0]};
}

// One run item; the values that would read as something else are escaped.
void PutRunItem(std::string& out, Byte v) {
  const Byte digit = EscapeDigit(v);
  if (digit == 0) return out.push_back(static_cast<char>(v));
  out += std::string("\0\0", 2);
  out += static_cast<char>(digit);
}

// A line may use phrases when nothing in it forces a literal line.
bool PhraseCandidate(std::string_view t) {
  if (!t.empty() && Byte(t[0]) == kLiteralMark) return false;
  for (char ch : t)
    if (IsPhraseCode(Byte(ch))) return false;
  return true;
}

// The phrase search reads each distinct line once, in document order, up to
// a bound well above what 65 535 coded bytes can hold, so that a source far
// too long for the format is still measured quickly.
constexpr std::size_t kSearchChars = 400000;

std::vector<std::string> ChooseTable(const Manual& m) {
  std::set<std::string_view> seen;
  std::vector<LineSpec> corpus;
  std::size_t chars = 0;
  LineCoding how{m.margin, m.pageBreak, nullptr};
  auto collect = [&](const std::vector<ManualLine>& lines) {
    for (const ManualLine& l : lines) {
      if (l.painted || !PhraseCandidate(l.bytes) || chars > kSearchChars) continue;
      if (!seen.insert(l.bytes).second) continue;
      corpus.push_back(Spec(l.bytes, how, false));
      chars += l.bytes.size();
    }
  };
  collect(m.lines);
  collect(m.menuLines);
  return ChoosePhrases(corpus, m.pageBreak);
}

std::vector<std::string> CodeLines(const Manual& m, const LineCoding& how) {
  std::vector<std::string> out;
  std::map<std::string_view, std::string> done;  // identical lines are coded once
  auto code = [&](const ManualLine& l) {
    if (l.painted) return out.push_back(EncodeRunLine(l.cells, !l.literal));
    auto [it, fresh] = done.emplace(l.bytes, std::string());
    if (fresh) it->second = EncodeOrdinaryLine(l.bytes, how);
    out.push_back(it->second);
  };
  for (const ManualLine& l : m.lines) code(l);
  for (const ManualLine& l : m.menuLines) code(l);
  return out;
}

std::size_t TotalSize(const std::vector<std::string>& lines) {
  std::map<std::string_view, bool> unique;
  std::size_t total = 0;
  for (const std::string& l : lines)
    if (unique.emplace(l, true).second) total += l.size();
  return total;
}

}  // namespace

std::string EncodeOrdinaryLine(const std::string& text, const LineCoding& how) {
  const std::string end(1, static_cast<char>(kLineEnd));
  Coding plain = Best(text, how, false);
  if (how.phrases == nullptr) return StepBytes(text, plain.steps) + end;
  // A leading 01h would read as the literal mark; high bytes outside the
  // phrases leave no coding but the literal one.
  bool leadingMark = !text.empty() && Byte(text[0]) == kLiteralMark;
  Coding coded = leadingMark ? Coding{} : Best(text, how, true);
  if (plain.cost + 1 < coded.cost) return char(kLiteralMark) + StepBytes(text, plain.steps) + end;
  return StepBytes(text, coded.steps) + end;
}

std::string EncodeRunLine(const std::vector<Cell>& cells, bool withAttrs) {
  std::string out(1, static_cast<char>(withAttrs ? kRunWithAttrs : kRunWithoutAttrs));
  for (std::size_t i = 0; i < cells.size();) {
    std::size_t j = i;
    while (j < cells.size() && j - i < kMaxRunCount && cells[j] == cells[i]) ++j;
    if (withAttrs) PutRunItem(out, cells[i].attr);
    PutRunItem(out, cells[i].ch);
    PutRunItem(out, static_cast<Byte>(j - i));
    i = j;
  }
  return out + static_cast<char>(kLineEnd);
}

CodedManual EncodeManual(const Manual& m) {
  CodedManual r;
  r.phrases = ChooseTable(m);
  PhraseMatcher matcher(r.phrases);
  std::vector<std::string> withPhrases = CodeLines(m, {m.margin, m.pageBreak, &matcher});
  std::vector<std::string> without = CodeLines(m, {m.margin, m.pageBreak, nullptr});
  r.phraseCoded = TotalSize(withPhrases) < TotalSize(without);
  r.lines = r.phraseCoded ? std::move(withPhrases) : std::move(without);
  return r;
}

}  // namespace tome
