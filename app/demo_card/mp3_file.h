// MP3 files of silence: MPEG Layer III frames whose side information and
// main data are zero bytes (every granule empty, which decoders play as
// silence), optionally followed by an ID3v1 tag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::demo_card {

struct Mp3Format {
  std::int32_t versionCode;  // 3 MPEG-1, 2 MPEG-2, 1 MPEG-2.5
  std::int32_t bitrate;      // kbit/s: a Layer III rate of that version
  std::int32_t sampleRate;   // Hz: a rate of that version
  bool mono;
};

// The texts of an ID3v1 tag: characters of ISO 8859-1 only, at most 30 each.
struct Id3v1Texts {
  std::u16string_view title;
  std::u16string_view artist;
  std::u16string_view album;
};

// A whole file that Korvane's precise walk, fast inspection and duration
// estimate all read as `seconds` long (whole seconds, as they truncate).
std::string Mp3FileBytes(const Mp3Format& format, std::uint32_t seconds, const std::optional<Id3v1Texts>& tag);

}  // namespace korvane::demo_card
