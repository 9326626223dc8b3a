// Links and footnotes: their numbers under a heading, the list at the end of
// what the heading heads, close to the links and kept with a printed or
// saved section, and the badges that are left out.
#include <algorithm>

#include "builder/markdown/layout.h"

namespace tome::md {

namespace {

// Services whose images are badges: build status, coverage, versions.
constexpr std::string_view kBadgeHosts[] = {
    "shields.io",         "badge.fury.io",
    "badgen.net",         "badges.gitter.im",
    "travis-ci.org",      "travis-ci.com",
    "circleci.com",       "ci.appveyor.com",
    "codecov.io",         "coveralls.io",
    "app.codacy.com",     "api.codacy.com",
    "sonarcloud.io",      "snyk.io",
    "pepy.tech",          "deps.rs",
    "badgesize.io",       "david-dm.org",
    "requires.io",        "codeclimate.com",
    "goreportcard.com",   "app.fossa.com",
    "app.fossa.io",       "api.netlify.com",
    "dev.azure.com",      "semaphoreci.com",
    "bestpractices.dev",  "bestpractices.coreinfrastructure.org",
    "img.badgesize.io",   "liberapay.com",
    "opencollective.com", "api.securityscorecards.dev"};

// The host of an absolute URL, without port or user; empty when relative.
std::string_view Host(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view rest = url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  return rest.substr(0, rest.find(':'));
}

bool OnHost(std::string_view host, std::string_view service) {
  if (host.size() < service.size() || host.substr(host.size() - service.size()) != service)
    return false;
  return host.size() == service.size() || host[host.size() - service.size() - 1] == '.';
}

void LayRef(const Ref& r, int n, Writer& w, Context& cx) {
  const std::u32string marker = Utf32("[" + std::to_string(n) + "] ");
  w.Push(marker, std::u32string(marker.size(), ' '));
  if (!r.url.empty())
    LayParagraph(FlowOf({{Span::Text, r.url, 0, r.line, {}}}, Style::Plain, cx), w, cx);
  else if (r.note >= 1 && r.note <= static_cast<int>(cx.doc.notes.size()))
    LayBlocks(cx.doc.notes[r.note - 1], w, cx, false);
  w.Pop();
}

}  // namespace

bool IsBadgeUrl(std::string_view url) {
  const std::string lower = Lowered(url);
  const std::string_view host = Host(lower);
  if (host.empty()) return false;
  const std::string_view path =
      std::string_view(lower).substr(host.data() - lower.data() + host.size());
  return path.find("badge") != std::string_view::npos ||
         std::any_of(std::begin(kBadgeHosts), std::end(kBadgeHosts),
                     [host](std::string_view s) { return OnHost(host, s); });
}

int Refs::Number(const Ref& r) {
  const int next = static_cast<int>(list.size()) + 1;
  const auto [at, added] = numbers.try_emplace({r.url, r.note}, next);
  if (added) list.push_back(r);
  return at->second;
}

// A footnote may hold links of its own, which join the list as it is laid.
void LayRefs(Writer& w, Context& cx) {
  for (std::size_t i = 0; i < cx.refs.list.size(); ++i) {
    if (i == 0) w.Blank();
    const Ref r = cx.refs.list[i];
    LayRef(r, static_cast<int>(i) + 1, w, cx);
  }
  cx.refs = {};
}

}  // namespace tome::md
