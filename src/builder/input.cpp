// The input formats' table, and the build of what they convert.
#include "builder/input.h"

#include <algorithm>

#include "builder/man/man.h"
#include "builder/markdown/markdown.h"
#include "doc/format.h"

namespace tome {

namespace {

// Picks the converter for an input file by option or by name, and builds the source that the
// converter returns. One table drives the lookup, the option test and the message for an unknown
// name, so a format added there reaches all three. After the build, messages about the generated
// source are moved back to the input's lines through the origins list.
constexpr std::string_view kMarkdownSuffixes[] = {".md", ".markdown"};

// Suffixes are written in lower case because EndsWith lowers only the file's name before
// comparing.
constexpr std::string_view kManSuffixes[] = {
    ".1",    ".2",    ".3",    ".4",    ".5",    ".6",    ".7",    ".8",    ".9",   ".man",
    ".1.gz", ".2.gz", ".3.gz", ".4.gz", ".5.gz", ".6.gz", ".7.gz", ".8.gz", ".9.gz"};

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A compressed page of a section with a suffix of its own, as packages
// install them: JSON.3pm.gz, migration_guide.7ssl.gz. Only compressed, since
// no source of tome's own is, so no name that reads as a source now changes.
bool ManSectionNamed(std::string_view name) {
  // Unlike the suffix list, this test is case-sensitive.
  if (!name.ends_with(".gz")) return false;
  name.remove_suffix(3);
  const std::size_t dot = name.find_last_of('.');
  // The difference counts the dot, so a section has 2 to 6 characters: JSON.3pm gives 8 - 4 = 4,
  // and "3pm" passes. A plain "ls.1" gives 2 and is left to the suffix list.
  if (dot == name.npos || dot == 0 || name.size() - dot < 3 || name.size() - dot > 7) return false;
  const std::string_view section = name.substr(dot + 1);
  // The letter after the digit keeps out names such as backup.2024.gz, whose second character is
  // 0.
  if (section[0] < '1' || section[0] > '9' || section[1] < 'a' || section[1] > 'z') return false;
  return std::all_of(section.begin() + 2, section.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

constexpr InputFormat kInputFormats[] = {
    {"markdown", kMarkdownSuffixes, ConvertMarkdown},
    {"man", kManSuffixes, ConvertMan, "*.1 to *.9, *.man or those .gz (*.3pm.gz too)",
     ManSectionNamed}};

// A suffix counts only after some name: ".md" alone is no Markdown file.
bool EndsWith(std::string_view name, std::string_view suffix) {
  if (name.size() <= suffix.size()) return false;
  // The size test above keeps this subtraction inside the name.
  return std::equal(suffix.begin(), suffix.end(), name.end() - suffix.size(),
                    [](char s, char n) { return s == LowerAscii(n); });
}

bool Named(const InputFormat& f, std::string_view path) {
  // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
  const std::string_view name = path.substr(path.find_last_of('/') + 1);
  if (f.alsoNamed && f.alsoNamed(name)) return true;
  return std::any_of(f.suffixes.begin(), f.suffixes.end(),
                     [&](std::string_view s) { return EndsWith(name, s); });
}

// " or " between the items.
template <typename Item>
std::string Either(std::span<const Item> items, std::string (*form)(const Item&)) {
  std::string s;
  for (const Item& i : items) s += (s.empty() ? "" : " or ") + form(i);
  return s;
}

std::string Pattern(const std::string_view& suffix) {
  return "*" + std::string(suffix);
}

std::string Patterns(const InputFormat& f) {
  return f.patterns.empty() ? Either(f.suffixes, Pattern) : std::string(f.patterns);
}

std::string Option(const InputFormat& f) {
  return "--" + std::string(f.name);
}

// The generated source's columns mean nothing in the input.
void AddMapped(const Diagnostics& from, const std::vector<int>& origins, Diagnostics& to) {
  for (const Diagnostic& d : from) {
    const auto i = static_cast<std::size_t>(d.line);
    const int line = d.line <= 0 ? 0 : origins[std::min(i, origins.size()) - 1];
    to.push_back({line, 0, d.message});
  }
  to.add_unshown(from.unshown());
}

}  // namespace

// A chosen name decides alone: if it matches no format the result is null, and the path is not
// tried. Among names, the first matching format in table order wins.
const InputFormat* FindInputFormat(std::string_view chosen, std::string_view path) {
  for (const InputFormat& f : kInputFormats)
    if (chosen.empty() ? Named(f, path) : f.name == chosen) return &f;
  return nullptr;
}

bool IsInputFormatOption(std::string_view option) {
  // A bare "--" leaves an empty choice, so the empty path is tested instead; it matches no format
  // and the answer is false.
  return option.starts_with("--") && FindInputFormat(option.substr(2), "") != nullptr;
}

std::string NoInputFormat(std::string_view path) {
  const std::span<const InputFormat> all = kInputFormats;
  return std::string(path) + " is not named " + Either(all, Patterns) + "; give " +
         Either(all, Option) + " to read it so";
}

ConvertedBuild BuildConverted(ConvertedSource s) {
  BuildResult r = BuildManual(s.text);
  ConvertedBuild b;
  // The converter's errors already carry input lines, so they go in unmapped, ahead of the
  // builder's.
  b.build.errors = std::move(s.errors);
  AddMapped(r.errors, s.origins, b.build.errors);
  AddMapped(r.warnings, s.origins, b.build.warnings);
  b.build.figures = r.figures;
  // Adds the characters changed in conversion to those the build counted itself.
  b.build.figures.mappedChars += s.mappedChars;
  b.build.blocks = std::move(r.blocks);
  b.warnings = std::move(s.warnings);
  return b;
}

std::string GuardedLine(std::string_view head, std::string text) {
  if (head.starts_with('@')) return "@" + text;
  const std::string_view first = head.substr(0, 3);
  // The tests look at the stored form in head, not at text, which may spell the same bytes
  // differently; an empty head needs no guard for a run marker.
  const bool risky =
      HiddenPrefixLength(first) != 0 || (!first.empty() && Byte(first[0]) == kRunWithAttrs);
  return risky ? "{b}{/b}" + text : text;
}

}  // namespace tome
