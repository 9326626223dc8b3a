/*
 * Builds a child's argument vector, runs it through RunChild, and turns the errno of a failed
 * start into a run result by way of kStartErrors.
 */
#include "programs/child.h"

#include <cerrno>

#include "platform/cp437.h"
#include "programs/program_line.h"

namespace tome {

namespace {

struct StartError {
  int error;
  Word result;
};

constexpr StartError kStartErrors[] = {
    {ENOENT, kRunNotFound},
    {ENOMEM, kRunNoMemory},
    {E2BIG, kRunNoMemory},
};

}  // namespace

std::vector<std::string> ChildArguments(const std::string& path, const std::string& parameters) {
  std::vector<std::string> argv = SplitArguments(Cp437AsUtf8(parameters));
  // Added after the split, so blanks in the path never break it up.
  argv.insert(argv.begin(), path);
  return argv;
}

Word StartResult(const ChildResult& child) {
  if (child.started()) return kRunStarted;
  for (const StartError& e : kStartErrors) {
    if (e.error == child.start.error) return e.result;
  }
  // An errno outside the table, such as EACCES, counts as refused.
  return kRunRefused;
}

Word StartChild(const std::string& path, const std::string& parameters) {
  return StartResult(RunChild(path, ChildArguments(path, parameters)));
}

}  // namespace tome
