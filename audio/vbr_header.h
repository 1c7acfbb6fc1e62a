// The frame count that encoders write into the first frame of a file, so
// that its duration is known without reading every frame: a Xing header
// ("Info" in a constant-bitrate file) right after the side information of a
// Layer III frame, or a VBRI header 32 bytes after the frame header. A pure
// function over bytes: no file, no allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace korvane::audio {

// The most bytes of a first frame, from its header's first byte on, that a
// frame count can lie in: the VBRI count ends there.
inline constexpr std::size_t kVbrHeaderBytes = 54;

// The duration in seconds, frames × samples per frame ÷ sample rate, that
// the Xing, Info or VBRI header of the frame `frame` gives (its bytes from
// the frame header on; fewer than kVbrHeaderBytes where the file ends
// first). 0 when the frame is no Layer III frame with a bitrate and a
// sampling frequency, holds no such header, or a header without a frame
// count, a count of 0, or one that lies past the frame's end.
double VbrHeaderSeconds(std::span<const std::uint8_t> frame);

}  // namespace korvane::audio
