/*
 * Answers the arguments that need only text, help or version, and takes the mouse switch out of
 * the argument list. The text is returned, not printed, and an empty string means there is nothing
 * to answer.
 */
#include "app/info_args.h"

#include "platform/cp437.h"

namespace tome {

namespace {

std::string BaseName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // With no slash the whole path is the name; "/opt/guide" gives "guide".
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Help(const std::string& name, const DocHeader& h) {
  std::string title = Cp437AsUtf8(h.DocTitle.view());
  return (title.empty() ? "" : title + "\n\n") + "Usage: " + name +
         " [SCHEME]\n"
         "Shows the manual this program carries, full screen.\n\n"
         "  SCHEME      colour scheme, 0 to 18 (Alt-C changes it while reading)\n"
         "  --mouse     the wheel scrolls, a click chooses in menus (or TOME_MOUSE=1)\n"
         "  -h, --help  this text\n"
         "  --version   the version of the reader\n\n"
         "Keys: arrows, PgUp/PgDn, Home/End to move; H or F1 help; I information;\n"
         "M the section menu; Q to leave. With its output not a terminal, the\n"
         "program writes the manual as plain text instead.\n";
}

}  // namespace

std::string InfoArgumentText(const std::vector<std::string>& args, std::string_view program,
                             const DocHeader& h) {
  // Help and version count only as the sole argument, so "--mouse --help" gets its help text only
  // if TakeMouseOption has removed "--mouse" first.
  if (args.size() != 1) return {};
  const std::string name = BaseName(program.empty() ? "tome" : program);
  if (args[0] == "--help" || args[0] == "-h") return Help(name, h);
  if (args[0] == "--version") return name + " (tome reader " TOME_VERSION ")\n";
  return {};
}

bool TakeMouseOption(std::vector<std::string>& args, const char* env) {
  // Erases every copy, so a repeated option leaves nothing behind for later parsing.
  const auto given = std::erase(args, std::string("--mouse"));
  return given > 0 || (env != nullptr && std::string_view(env) == "1");
}

}  // namespace tome
