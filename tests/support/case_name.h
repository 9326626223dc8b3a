// Readable names for the cases of a parameterised test: the words given,
// with what a test name cannot hold turned into "_", after the case's index
// so that names stay unique.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace tome::test {

inline std::string CaseName(std::size_t index, const std::string& words) {
  std::string name = "c" + std::to_string(index) + "_";
  for (char c : words) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

}  // namespace tome::test
