// Roff pages formatted by groff, the formatter man itself runs here. Its
// terminal output is asked for in overstrike form (-P-c), so that a page
// formatted here and one piped from man are read by the same decoder.
#include <fcntl.h>

#include <cstdio>
#include <string>

#include "builder/man/man.h"
#include "platform/memory_file.h"

namespace tome::man {

namespace {

// gzip -f passes an uncompressed page through, so one pipeline serves both;
// -t for tables, -k for the page's own encoding, cR for one page without
// page breaks, 78 columns and the reader's margin make 80.
constexpr std::string_view kFormat = " | groff -k -t -man -Tutf8 -P-c -rLL=78n -rcR=1 2>/dev/null";

bool StartsLine(std::string_view text, std::string_view what) {
  return text.starts_with(what) || text.find("\n" + std::string(what)) != std::string_view::npos;
}

// The page is read from a file in memory that the pipeline inherits, so
// that a page shown with --view reaches no disk either.
std::string Run(int page, std::string& error) {
  const std::string command = "gzip -dcf < /dev/fd/" + std::to_string(page) + std::string(kFormat);
  std::FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return error = "cannot run groff", "";
  std::string out;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  if (pclose(p) != 0 || out.empty())
    error = "groff could not format the page (is groff installed?)";
  return out;
}

}  // namespace

bool IsRoff(std::string_view text) {
  return text.starts_with("\x1f\x8b") || StartsLine(text, ".TH") || StartsLine(text, ".Dd") ||
         StartsLine(text, ".\\\"") || StartsLine(text, "'\\\"");
}

std::string Format(std::string_view roff, std::string& error) {
  Opened page = MemoryFile("man-page", roff);
  if (page.status.ok() && fcntl(page.file.fd(), F_SETFD, 0) != 0) page.status = Status::FromErrno();
  if (!page.status.ok())
    return error = "cannot hand the page to groff: " + Describe(page.status), "";
  return Run(page.file.fd(), error);
}

}  // namespace tome::man
