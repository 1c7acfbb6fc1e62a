#include "app/demo_card/mp3_file.h"

#include <array>
#include <cassert>

#include "audio/id3.h"
#include "audio/mpeg_header.h"

namespace korvane::demo_card {
namespace {

constexpr std::int32_t kLayer3 = 3;

// The bitrate index of `format`'s bitrate in its version's Layer III row.
std::uint32_t BitrateIndex(const Mp3Format& format) {
  for (std::uint32_t i = 1; i < 15; ++i)
    if (audio::LookupBitrate(format.versionCode, kLayer3, i) == format.bitrate) return i;
  assert(!"not a Layer III bitrate of this version");
  return 0;
}

std::uint32_t SampleRateIndex(const Mp3Format& format) {
  for (std::uint32_t i = 0; i < 3; ++i)
    if (audio::LookupSampleRate(format.versionCode, i) == format.sampleRate) return i;
  assert(!"not a sampling frequency of this version");
  return 0;
}

// Layer III, no checksum after the header, no padding.
std::uint32_t HeaderWord(const Mp3Format& format) {
  constexpr std::array<std::uint32_t, 4> versionBits = {0b00, 0b00, 0b10, 0b11};  // by VersionCode; 0 unused
  constexpr std::uint32_t layer3Bits = 0b01;
  constexpr std::uint32_t noChecksum = 1;
  const std::uint32_t channelMode = format.mono ? 0b11 : 0b00;
  return audio::kSyncMask | versionBits[static_cast<std::size_t>(format.versionCode)] << 19 | layer3Bits << 17 |
         noChecksum << 16 | BitrateIndex(format) << 12 | SampleRateIndex(format) << 10 | channelMode << 6;
}

// A frame lasts length × 8 ÷ (bitrate × 1000) seconds. Half a second more
// than asked, and less than a frame beyond that, keeps every reading
// between `seconds` and the next second: the sum of the frame durations,
// and the extrapolation from the file size, which takes 128 bytes (at most
// 0.128 s at 8 kbit/s) off as a tag whether or not there is one.
std::uint64_t FrameCount(std::int64_t frameLength, std::int32_t bitrate, std::uint32_t seconds) {
  const std::uint64_t bits = (2 * std::uint64_t{seconds} + 1) * static_cast<std::uint64_t>(bitrate) * 1000;
  const std::uint64_t bitsPerHalfFrame = 16 * static_cast<std::uint64_t>(frameLength);
  return (bits + bitsPerHalfFrame - 1) / bitsPerHalfFrame;
}

void AppendLatin1(std::string& out, std::u16string_view text) {
  assert(text.size() <= audio::kId3v1TextBytes);
  std::string field(audio::kId3v1TextBytes, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    assert(text[i] <= 0xFF);
    field[i] = static_cast<char>(text[i]);
  }
  out += field;
}

// "TAG", title, artist, album; year and comment empty, genre unset (255).
std::string Id3v1Bytes(const Id3v1Texts& tag) {
  std::string bytes = "TAG";
  AppendLatin1(bytes, tag.title);
  AppendLatin1(bytes, tag.artist);
  AppendLatin1(bytes, tag.album);
  bytes.resize(audio::kId3v1Bytes - 1, '\0');
  bytes += static_cast<char>(0xFF);
  return bytes;
}

}  // namespace

std::string Mp3FileBytes(const Mp3Format& format, std::uint32_t seconds, const std::optional<Id3v1Texts>& tag) {
  const std::uint32_t word = HeaderWord(format);
  const std::int64_t length = audio::FrameLength(format.versionCode, kLayer3, format.bitrate, format.sampleRate, 0);
  std::string frame(static_cast<std::size_t>(length), '\0');
  for (std::size_t i = 0; i < 4; ++i) frame[i] = static_cast<char>(word >> (24 - 8 * i));

  const std::uint64_t count = FrameCount(length, format.bitrate, seconds);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(count) * frame.size() + audio::kId3v1Bytes);
  for (std::uint64_t i = 0; i < count; ++i) bytes += frame;
  if (tag) bytes += Id3v1Bytes(*tag);
  return bytes;
}

}  // namespace korvane::demo_card
