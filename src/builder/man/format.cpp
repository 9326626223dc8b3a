// Roff pages formatted by groff, the formatter man itself runs here. Its
// terminal output is asked for in overstrike form (-P-c), so that a page
// formatted here and one piped from man are read by the same decoder.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>

#include "builder/man/man.h"

namespace tome::man {

namespace {

// gzip -f passes an uncompressed page through, so one pipeline serves both;
// -t for tables, -k for the page's own encoding, cR for one page without
// page breaks, 78 columns and the reader's margin make 80.
constexpr const char* kPipeline =
    "gzip -dcf < '%s' | groff -k -t -man -Tutf8 -P-c -rLL=78n -rcR=1 2>/dev/null";

bool StartsLine(std::string_view text, std::string_view what) {
  return text.starts_with(what) || text.find("\n" + std::string(what)) != std::string_view::npos;
}

std::string Run(const std::string& file, std::string& error) {
  std::string command(std::size(std::string_view(kPipeline)) + file.size(), '\0');
  command.resize(static_cast<std::size_t>(
      std::snprintf(command.data(), command.size(), kPipeline, file.c_str())));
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
  char name[] = "/tmp/tome-man-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return error = "cannot write a temporary file", "";
  const bool written = write(fd, roff.data(), roff.size()) == static_cast<ssize_t>(roff.size());
  close(fd);
  std::string out = written ? Run(name, error) : (error = "cannot write a temporary file", "");
  unlink(name);
  return out;
}

}  // namespace tome::man
