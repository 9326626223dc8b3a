// Any Markdown file: the source made of it reads without a fault, and none
// of its lines is more than text save the settings, the banners and the
// notes on wide tables that the layout writes itself.
#include <cstdlib>
#include <string>
#include <string_view>

#include "builder/markdown/markdown.h"
#include "builder/parse.h"

namespace {

// Far past what a README holds, small enough to leave every limit alone.
constexpr std::size_t kMostInput = 8192;

constexpr std::string_view kSettings[] = {"@# ",       "@title ", "@margin 2",
                                          "@heading ", "@info ",  "@section "};
constexpr std::string_view kBanner = "@paint 1F {a19}{xB0}{xB1}{xB2}{a1B}";

bool StartsWith(std::string_view s, std::string_view p) {
  return s.substr(0, p.size()) == p;
}

bool Written(std::string_view line) {
  for (std::string_view s : kSettings)
    if (StartsWith(line, s)) return true;
  return StartsWith(line, kBanner) ||
         (StartsWith(line, "-C-") && line.substr(line.size() - 11) == "scrolls it.");
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> v;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t lf = text.find('\n', from);
    v.push_back(text.substr(from, lf - from));
    from = lf + 1;
  }
  return v;
}

void Check(const tome::ConvertedSource& s) {
  const std::vector<std::string_view> lines = Lines(s.text);
  if (lines.size() != s.origins.size()) std::abort();
  tome::ParseResult parsed = tome::ParseManual(s.text);
  // A file that shows nothing is refused as a source of no text would be.
  const bool empty = parsed.manual.lines.empty() && parsed.errors.size() == 1;
  if (!parsed.errors.empty() && !empty) std::abort();
  for (const tome::ManualLine& l : parsed.manual.lines) {
    const std::string_view source = lines[static_cast<std::size_t>(l.sourceLine) - 1];
    if (Written(source)) continue;
    if (l.painted || tome::HiddenPrefixLength(l.bytes) != 0) std::abort();
    if (!l.bytes.empty() && (l.bytes[0] == '\x1B' || l.bytes[0] == '\0')) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMostInput) return 0;
  const std::string_view markdown(reinterpret_cast<const char*>(data), size);
  Check(tome::ConvertMarkdown(markdown, {"fuzz.md"}));
  return 0;
}
