// Files that live in memory only, so that a program made on the fly runs
// without a byte of it reaching a disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace tome {

// A close-on-exec file in memory that holds `bytes`, read from its start.
// `name` is only what /proc shows of it.
Opened MemoryFile(const std::string& name, std::string_view bytes);

// Runs the program open on `fd` in place of this process, with the
// environment as it stands; returns only when that cannot be done.
Status ExecFile(int fd, const std::vector<std::string>& argv);

}  // namespace tome
