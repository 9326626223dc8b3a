// The files tome-build touches: the source, the reader runtime it copies and
// the output, which appears whole or not at all.
#pragma once

#include <string>

namespace tome {

bool ReadWholeFile(const std::string& path, std::string& out, std::string& error);

// The reader runtime: $TOME_RUNTIME, else tome-runtime beside this program,
// else ../lib/tome/tome-runtime from it.
bool FindRuntime(std::string& path, std::string& error);

// Whether the two paths name one existing file, whatever links lead there.
bool SameFile(const std::string& a, const std::string& b);

// Writes an executable file through a temporary file in the same folder and
// a rename, so that a failure leaves no partial output. A symbolic link is
// followed to the file it names; an existing file that is not a regular
// one is refused.
bool WriteExecutable(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace tome
