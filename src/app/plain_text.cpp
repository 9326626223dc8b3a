/*
 * Prints the manual to a descriptor as UTF-8 lines, gathered in one buffer that is written out
 * once it holds 64 KB and again at the last line; the first write that fails ends the job with
 * exit code 1.
 */
#include "app/plain_text.h"

#include <cstdio>

#include "output/text_lines.h"
#include "platform/files.h"

namespace tome {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

void AppendLine(std::string& out, const std::string& utf8) {
  out += utf8;
  out += '\n';
}

}  // namespace

int WriteOut(int fd, std::string_view text) {
  const Status s = WriteAll(fd, text);
  if (s.ok()) return 0;
  std::fprintf(stderr, "tome: standard output: %s\n", Describe(s).c_str());
  return 1;
}

int WriteManualAsText(const Reader& r, int fd) {
  if (!WholeDocumentToFile(r)) {
    std::fputs("tome: this manual may only be read on a terminal\n", stderr);
    return 1;
  }
  std::string out, line;
  for (LineNo l = 1; l <= LineCount(r); ++l) {
    if (FileLineText(r, l, line)) AppendLine(out, line);
    // The last line always falls through, so a remainder shorter than a chunk is written too.
    if (out.size() < kChunk && l < LineCount(r)) continue;
    if (WriteOut(fd, out) != 0) return 1;
    out.clear();
  }
  return 0;
}

}  // namespace tome
