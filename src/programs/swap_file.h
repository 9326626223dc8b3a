// The name of the disk swap file: the template's digit goes on past the
// names in use, a stale file of an interrupted run is removed and its name
// taken, and the digit is never set back.
#pragma once

#include <string>

#include "platform/swap_files.h"
#include "programs/program_state.h"

namespace tome {

// A file from before yesterday in this month, or from before last month in
// this year, the differences taken unsigned: on the first of a month the
// day never tells, in January the month never does; the year is not read.
constexpr bool IsStaleSwapFile(CalendarDay file, CalendarDay today) {
  const auto day = static_cast<unsigned>(today.day - 1);
  const auto month = static_cast<unsigned>(today.month - 1);
  return day > static_cast<unsigned>(file.day) || month > static_cast<unsigned>(file.month);
}

// Moves the digit of `name` on from where it stands until nothing in `dir`
// has that name, removing a stale file on the way; false when the name
// with the digit 9 is taken by a file that stays.
bool ChooseSwapFileName(const std::string& dir, std::string& name, CalendarDay today);

// The swap path for the next run, in the private swap folder; empty when
// there is none to be had.
std::string ChooseSwapPath(RunState& run);

}  // namespace tome
