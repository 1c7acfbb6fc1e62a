// The sync search: finding the next MPEG audio frame header in a file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/audio_file.h"

namespace korvane::audio {

// Positions one search examines: where it starts and the 10000 after it.
inline constexpr std::size_t kSyncSearchPositions = 10001;

// Moves forward by `skip` bytes when it is above 0 (0 or less moves nothing),
// then looks, one byte position after the other, for four bytes whose word
// (big-endian) has the eleven sync bits set. True at the first such position
// within kSyncSearchPositions, with `header` set to the word and the file
// positioned just after its four bytes. False when the window holds none or
// the file ends before four bytes could be taken at some position; the file
// position is then unspecified.
//
// The bytes come from the file's buffer, so a search costs no system call
// per position; the results are those of reading four bytes at each position.
bool FindFrameHeader(AudioFile& file, std::uint32_t& header, std::int64_t skip);

}  // namespace korvane::audio
