// The files tome-build touches: the source, the reader runtime it copies and
// the output, which appears whole or not at all.
#pragma once

#include <cstddef>
#include <string>

namespace tome {

// The bytes of a regular file of at most limit bytes; anything else (a FIFO,
// a device, a folder, a larger file) is refused without being read.
bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& out,
                   std::string& error);

// The largest source read: far more than 16 800 lines of 255 characters,
// every one written as {xHH}, can take.
constexpr std::size_t kMaxSourceBytes = std::size_t{64} << 20;
// The largest reader executable read, the runtime included.
constexpr std::size_t kMaxExecutableBytes = std::size_t{256} << 20;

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
