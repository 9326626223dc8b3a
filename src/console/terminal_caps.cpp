/*
 * Turns the terminfo entry of one terminal type into the plain strings, flags and colour count
 * that the painter draws with. The entry lives in curses' global cur_term: LoadEntry sets it, and
 * Capability and ReadTermCaps query it, so they belong between LoadEntry and UnloadEntry. Their
 * results are copies that outlive the entry. ColourModeFor needs only those copies and the
 * environment.
 */
#include "console/terminal_caps.h"

#include <curses.h>
#include <term.h>

#include <array>
#include <cstdlib>
#include <string_view>

namespace tome {
namespace {

struct StringCap {
  const char* name;
  std::string TermCaps::*field;
};

// clang-format off
constexpr StringCap kStringCaps[] = {
    {"cup", &TermCaps::cup},              {"home", &TermCaps::home},   {"hpa", &TermCaps::hpa},
    {"vpa", &TermCaps::vpa},
    {"cuf", &TermCaps::cuf},              {"cub", &TermCaps::cub},     {"cuf1", &TermCaps::cuf1},
    {"cub1", &TermCaps::cub1},            {"cr", &TermCaps::cr},       {"cud1", &TermCaps::cud1},
    {"cuu1", &TermCaps::cuu1},
    {"csr", &TermCaps::csr},              {"ind", &TermCaps::ind},     {"indn", &TermCaps::indn},
    {"ri", &TermCaps::ri},                {"rin", &TermCaps::rin},     {"il", &TermCaps::il},
    {"il1", &TermCaps::il1},              {"dl", &TermCaps::dl},       {"dl1", &TermCaps::dl1},
    {"clear", &TermCaps::clear},          {"el", &TermCaps::el},       {"ech", &TermCaps::ech},
    {"sgr0", &TermCaps::sgr0},            {"op", &TermCaps::op},       {"setaf", &TermCaps::setaf},
    {"setab", &TermCaps::setab},          {"bold", &TermCaps::bold},   {"blink", &TermCaps::blink},
    {"smul", &TermCaps::smul},            {"rev", &TermCaps::rev},     {"smacs", &TermCaps::smacs},
    {"rmacs", &TermCaps::rmacs},          {"acsc", &TermCaps::acsc},   {"civis", &TermCaps::civis},
    {"cnorm", &TermCaps::cnorm},          {"smcup", &TermCaps::smcup}, {"rmcup", &TermCaps::rmcup},
    {"enacs", &TermCaps::enacs},          {"smam", &TermCaps::smam},   {"rmam", &TermCaps::rmam},
    {"ich1", &TermCaps::ich1},
};
// clang-format on

std::string StripPadding(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A padding mark such as "$<5>" is an instruction to tputs and would show as text if written
    // directly. A "$<" with no ">" after it is kept as ordinary characters.
    if (s.compare(i, 2, "$<") == 0 && s.find('>', i) != std::string_view::npos) {
      i = s.find('>', i);
    } else {
      out += s[i];
    }
  }
  return out;
}

// tigetflag gives -1 for a name that is not a flag, which must not count as true.
bool Flag(const char* name) {
  return tigetflag(name) > 0;
}

bool NoColorSet() {
  const char* v = std::getenv("NO_COLOR");
  return v != nullptr && *v != '\0';
}

}  // namespace

bool LoadEntry(const char* term, int fd, std::string& refusal) {
  // Must come before setupterm, since it governs how the entry is read.
  use_extended_names(TRUE);
  int status = 0;
  // With a status pointer setupterm returns an error; with a null one it would print a message and
  // exit.
  if (setupterm(term, fd, &status) != OK) {
    refusal =
        "Unknown terminal type \"" + std::string(term) + "\": set TERM to the terminal's type.";
    return false;
  }
  // MoveString falls back on cup when nothing else reaches the target, so an entry without it is
  // unloaded again and refused.
  if (Capability("cup")) return true;
  UnloadEntry();
  refusal = "The terminal type \"" + std::string(term) + "\" cannot move the cursor.";
  return false;
}

void UnloadEntry() {
  if (cur_term != nullptr) del_curterm(cur_term);
  cur_term = nullptr;
}

std::optional<std::string> Capability(const std::string& name) {
  const char* s = tigetstr(name.c_str());
  // tigetstr returns null for an absent capability and -1 cast to a pointer for a name that is not
  // a string capability.
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return std::nullopt;
  return StripPadding(s);
}

TermCaps ReadTermCaps() {
  TermCaps caps;
  for (const StringCap& cap : kStringCaps) caps.*cap.field = Capability(cap.name).value_or("");
  caps.am = Flag("am");
  caps.xenl = Flag("xenl");
  caps.msgr = Flag("msgr");
  // Negative when the entry has no such number, which ColourModeFor takes as Mono.
  caps.colours = tigetnum("colors");
  return caps;
}

// Foreground and background strings are both needed. A count of 256 gives Sixteen, 8 to 15 give
// Eight, fewer give Mono.
ColourMode ColourModeFor(const TermCaps& caps) {
  if (NoColorSet() || caps.setaf.empty() || caps.setab.empty()) return ColourMode::Mono;
  if (caps.colours >= 16) return ColourMode::Sixteen;
  return caps.colours >= 8 ? ColourMode::Eight : ColourMode::Mono;
}

}  // namespace tome
