// WMA files as far as their header goes: an ASF Header Object with File
// Properties, Stream Properties (an audio stream), Content Description and
// a Padding Object, then a Data Object without packets. Korvane reads only
// the header; the padding gives the file the size its duration comes from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::demo_card {

struct WmaFormat {
  std::uint16_t channels;
  std::uint32_t sampleRate;      // Hz
  std::uint32_t maxBitrate;      // bit/s; the duration is the file's bits ÷ this
  std::uint32_t bytesPerSecond;  // average
};

// A whole file that Korvane's WMA reader reads as `seconds` long, with the
// given title and author (any UTF-16 text).
std::string WmaFileBytes(const WmaFormat& format, std::uint32_t seconds, std::u16string_view title,
                         std::u16string_view author);

}  // namespace korvane::demo_card
