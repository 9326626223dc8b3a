// panecells: reads a pane as `tmux capture-pane -e -p -N` gives it (on
// standard input) and tells the cells the scripts ask about.
//
//   panecells cells WIDTH        every cell: "ROW<tab>COL<tab>CHAR<tab>ATTRS"
//   panecells looks WIDTH ROWS   rows 1..ROWS: the look of columns 1-80, each
//                                followed by "|"
//   panecells assign WIDTH       the looks as bash assignments LOOKS[ROW,COL]='...'
//
// ATTRS is the SGR state of the cell: "fg=N bg=N" (39 and 49 the defaults,
// 30-37/90-97 and 40-47/100-107 the 16 colours, 38;5;N and 48;5;N the
// others) and any of " bold underline blink reverse acs"; a look is ATTRS
// without " acs". The state carries over from row to row. The cells after a
// row's last written one, up to WIDTH, are blanks in the default colours.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kLookCols = 80;

struct Sgr {
  std::string fg = "39", bg = "49";
  std::array<bool, 5> flags{};  // bold, underline, blink, reverse, acs
};

enum Flag { kBold, kUnderline, kBlink, kReverse, kAcs };
constexpr std::array<std::string_view, 5> kFlagNames = {" bold", " underline", " blink", " reverse",
                                                        " acs"};

struct Cell {
  int row, col;
  std::string ch;
  std::string attrs;
};

// The SGR parameters that set or clear one flag.
const std::map<std::string, std::pair<Flag, bool>, std::less<>> kFlagCodes = {
    {"1", {kBold, true}},    {"4", {kUnderline, true}}, {"5", {kBlink, true}},
    {"7", {kReverse, true}}, {"22", {kBold, false}},    {"24", {kUnderline, false}},
    {"25", {kBlink, false}}, {"27", {kReverse, false}},
};

// The SGR parameters of one colour: the 8 from `dark`, the 8 from `bright`
// and the terminal's own; 38 and 48 take a number instead.
std::set<std::string, std::less<>> Colours(int dark, int bright, int own) {
  std::set<std::string, std::less<>> codes = {std::to_string(own)};
  for (int i = 0; i < 8; ++i) codes.insert({std::to_string(dark + i), std::to_string(bright + i)});
  return codes;
}

const auto kFgCodes = Colours(30, 90, 39);
const auto kBgCodes = Colours(40, 100, 49);

// "1;;4" as the fields 1, "", 4; a last empty field is dropped.
std::vector<std::string> Fields(std::string_view params) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : params) {
    if (c != ';') {
      field += c;
      continue;
    }
    fields.push_back(std::exchange(field, {}));
  }
  if (!field.empty()) fields.push_back(field);
  return fields;
}

void Reset(Sgr& s) {
  const bool acs = s.flags[kAcs];
  s = Sgr{};
  s.flags[kAcs] = acs;
}

// One parameter at p[k]; returns how many parameters after it it used.
std::size_t ApplyOne(Sgr& s, const std::vector<std::string>& p, std::size_t k) {
  const std::string v = p[k].empty() ? "0" : p[k];
  if (v == "0") Reset(s);
  if (auto f = kFlagCodes.find(v); f != kFlagCodes.end()) {
    s.flags[f->second.first] = f->second.second;
  }
  if (kFgCodes.contains(v)) s.fg = v;
  if (kBgCodes.contains(v)) s.bg = v;
  if (v != "38" && v != "48") return 0;
  // 38;5;N: the N two places on, whatever stands between.
  (v == "38" ? s.fg : s.bg) = v + ";5;" + (k + 2 < p.size() ? p[k + 2] : std::string());
  return 2;
}

void Apply(Sgr& s, std::string_view params) {
  const std::vector<std::string> p = Fields(params.empty() ? "0" : params);
  for (std::size_t k = 0; k < p.size(); ++k) k += ApplyOne(s, p, k);
}

std::string Attrs(const Sgr& s) {
  std::string attrs = "fg=" + s.fg + " bg=" + s.bg;
  for (std::size_t i = 0; i < kFlagNames.size(); ++i) {
    if (s.flags[i]) attrs += kFlagNames[i];
  }
  return attrs;
}

// The length of the UTF-8 character at line[i]; 1 for a stray byte.
std::size_t CharLength(std::string_view line, std::size_t i) {
  const auto lead = static_cast<unsigned char>(line[i]);
  const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (i + n > line.size()) return 1;
  for (std::size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80) return 1;
  }
  return n;
}

bool Within(std::string_view line, std::size_t i, char low, char high) {
  return i < line.size() && line[i] >= low && line[i] <= high;
}

// The escape at line[i], up to its final byte: an SGR is applied, any other
// sequence skipped. Returns where the text goes on.
std::size_t Escape(Sgr& s, std::string_view line, std::size_t i) {
  const bool csi = i + 1 < line.size() && line[i + 1] == '[';
  std::size_t end = csi ? i + 2 : i + 1;
  const std::size_t params = end;
  while (csi && Within(line, end, '0', '?')) ++end;
  const std::string_view p = line.substr(params, end - params);
  while (Within(line, end, ' ', '/')) ++end;  // intermediate bytes
  const bool sgr = csi && end < line.size() && line[end] == 'm';
  if (sgr && p.find_first_not_of("0123456789;") == std::string_view::npos) Apply(s, p);
  return end + 1;
}

void ReadRow(Sgr& s, std::string_view line, int row, int width, std::vector<Cell>& cells) {
  int col = 0;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '\016' || line[i] == '\017') {
      s.flags[kAcs] = line[i++] == '\016';  // shift out: the line set; shift in
    } else if (line[i] == '\033') {
      i = Escape(s, line, i);
    } else {
      const std::size_t n = CharLength(line, i);
      cells.push_back({row, ++col, std::string(line.substr(i, n)), Attrs(s)});
      i += n;
    }
  }
  while (col < width) cells.push_back({row, ++col, " ", "fg=39 bg=49"});
}

std::vector<Cell> ReadPane(std::istream& in, int width) {
  std::vector<Cell> cells;
  Sgr s;
  std::string line;
  int row = 0;
  // A last line without its line feed is left out, as `read` leaves it.
  while (std::getline(in, line) && !in.eof()) ReadRow(s, line, ++row, width, cells);
  return cells;
}

std::string Look(const Cell& cell) {
  constexpr std::string_view kAcsName = " acs";
  std::string look = cell.attrs;
  if (look.ends_with(kAcsName)) look.resize(look.size() - kAcsName.size());
  return look;
}

void PrintCells(const std::vector<Cell>& cells) {
  for (const Cell& c : cells) {
    std::printf("%d\t%d\t%s\t%s\n", c.row, c.col, c.ch.c_str(), c.attrs.c_str());
  }
}

void PrintLooks(const std::vector<Cell>& cells, int rows) {
  std::map<std::pair<int, int>, std::string> looks;
  for (const Cell& c : cells) looks[{c.row, c.col}] = Look(c);
  for (int row = 1; row <= rows; ++row) {
    std::string text;
    for (int col = 1; col <= kLookCols; ++col) text += looks[{row, col}] + "|";
    std::printf("%s\n", text.c_str());
  }
}

void PrintAssignments(const std::vector<Cell>& cells) {
  for (const Cell& c : cells) std::printf("LOOKS[%d,%d]='%s'\n", c.row, c.col, Look(c).c_str());
}

int Usage() {
  std::fputs("usage: panecells cells|assign WIDTH, panecells looks WIDTH ROWS\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string_view mode = argv[1];
  const std::vector<Cell> cells = ReadPane(std::cin, std::atoi(argv[2]));
  if (mode == "cells")
    PrintCells(cells);
  else if (mode == "assign")
    PrintAssignments(cells);
  else if (mode == "looks" && argc == 4)
    PrintLooks(cells, std::atoi(argv[3]));
  else
    return Usage();
  return 0;
}
