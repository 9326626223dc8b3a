#include "programs/swap_file.h"

namespace tome {

namespace {

constexpr std::size_t kDigit = 6;  // of "btswap1.$$$"

// Whether the name is free, once a stale file of that name is removed; a
// file that cannot be removed counts as one in use.
bool NameFree(const std::string& path, CalendarDay today) {
  CalendarDay day;
  const Status found = FileDay(path, day);
  if (found.error == ENOENT) return true;
  if (!found.ok() || !IsStaleSwapFile(day, today) || !RemoveFile(path).ok()) return false;
  return FileDay(path, day).error == ENOENT;
}

}  // namespace

bool ChooseSwapFileName(const std::string& dir, std::string& name, CalendarDay today) {
  for (;;) {
    if (NameFree(dir + "/" + name, today)) return true;
    if (name[kDigit] >= '9') return false;
    ++name[kDigit];
  }
}

std::string ChooseSwapPath(RunState& run) {
  std::string dir;
  if (!PrivateSwapDirectory(dir).ok()) return {};
  if (!ChooseSwapFileName(dir, run.SwapFileTemplate, Today())) return {};
  return dir + "/" + run.SwapFileTemplate;
}

}  // namespace tome
