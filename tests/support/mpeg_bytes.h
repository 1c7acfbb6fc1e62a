// Byte fixtures for MPEG audio tests: header words as the four bytes a file
// holds, and runs of frames with silent (zero) bodies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvane::testing {

inline std::string HeaderBytes(std::uint32_t word) {
  return {static_cast<char>(word >> 24), static_cast<char>(word >> 16), static_cast<char>(word >> 8),
          static_cast<char>(word)};
}

// `count` frames of `length` bytes, each a header followed by zeros.
inline std::string Frames(std::uint32_t word, std::size_t length, std::size_t count) {
  std::string frame = HeaderBytes(word);
  frame.resize(length, '\0');
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes += frame;
  return bytes;
}

}  // namespace korvane::testing
