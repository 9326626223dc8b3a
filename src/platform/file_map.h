// Part of a file mapped read-only: its pages come in from the file as they
// are read, and being clean, they can be dropped and read again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tome {

class FileMapping {
 public:
  FileMapping() = default;
  ~FileMapping();
  FileMapping(FileMapping&& other) noexcept;
  FileMapping& operator=(FileMapping&& other) noexcept;
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;

  // Bytes [offset, offset + size) of the file at path. False, with the
  // reason, when it cannot be opened or mapped, or is shorter than that.
  bool Map(const std::string& path, std::uint64_t offset, std::size_t size, std::string& fault);

  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  void Unmap();
  std::span<std::uint8_t> whole_;  // from the page that holds offset
  std::span<const std::uint8_t> bytes_;
};

// The whole pages of a file mapping inside `bytes` dropped from memory: the
// next read brings them in from the file again.
void DropMappedPages(std::span<const std::uint8_t> bytes);

}  // namespace tome
