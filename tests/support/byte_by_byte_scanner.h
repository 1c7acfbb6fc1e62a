// The sync search written as plainly as it can be: one 4-byte read per
// position and a step back of 3 bytes after each miss. FindFrameHeader must
// give exactly its results; tests and the fuzz target compare the two.
#pragma once

#include <array>
#include <cstdint>

#include "audio/audio_file.h"

namespace korvane::testing {

inline bool FindFrameHeaderByteByByte(audio::AudioFile& file, std::uint32_t& header, std::int64_t skip) {
  std::array<std::uint8_t, 4> bytes{};
  if (skip > 0) file.Move(skip);
  for (int misses = 0;;) {
    if (file.Read(bytes.data(), bytes.size()) < bytes.size()) return false;
    header = std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
    if ((header & 0xFFE00000u) == 0xFFE00000u) return true;
    if (++misses > 10000) return false;
    file.Move(-3);
  }
}

}  // namespace korvane::testing
