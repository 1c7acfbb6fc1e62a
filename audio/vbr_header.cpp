#include "audio/vbr_header.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "audio/mpeg_header.h"

namespace korvane::audio {
namespace {

constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kCrcBytes = 2;
constexpr std::uint32_t kMono = 3;
constexpr std::uint32_t kXingFramesFlag = 1;

// A big-endian number at `at`, when the bytes hold it whole.
std::optional<std::uint32_t> BigEndian(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (at > bytes.size() || bytes.size() - at < 4) return std::nullopt;
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

bool HoldsTag(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
  if (at > bytes.size() || bytes.size() - at < tag.size()) return false;
  for (std::size_t i = 0; i < tag.size(); ++i)
    if (bytes[at + i] != static_cast<std::uint8_t>(tag[i])) return false;
  return true;
}

// Xing: the tag, flags, and the frame count when flag 1 says it is there.
std::optional<std::uint32_t> XingFrames(std::span<const std::uint8_t> frame, std::size_t at) {
  if (!HoldsTag(frame, at, "Xing") && !HoldsTag(frame, at, "Info")) return std::nullopt;
  const auto flags = BigEndian(frame, at + 4);
  if (!flags || (*flags & kXingFramesFlag) == 0) return std::nullopt;
  return BigEndian(frame, at + 8);
}

// VBRI: the tag, version, delay and quality (2 bytes each), the byte count,
// then the frame count.
std::optional<std::uint32_t> VbriFrames(std::span<const std::uint8_t> frame) {
  constexpr std::size_t kAt = kHeaderBytes + 32;
  if (!HoldsTag(frame, kAt, "VBRI")) return std::nullopt;
  return BigEndian(frame, kAt + 14);
}

std::optional<std::uint32_t> FrameCount(const FrameHeader& header, std::span<const std::uint8_t> frame) {
  // The side information of a Layer III frame: its size follows the
  // version and whether the frame is mono.
  const bool mono = header.channelMode == kMono;
  const std::size_t sideInfo = header.versionCode == kMpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
  if (auto frames = XingFrames(frame, kHeaderBytes + sideInfo)) return frames;
  // With a checksum the side information starts 2 bytes later. Encoders
  // put the header at either place, so both are looked at.
  if (header.protectionBit == 0)
    if (auto frames = XingFrames(frame, kHeaderBytes + kCrcBytes + sideInfo)) return frames;
  return VbriFrames(frame);
}

}  // namespace

double VbrHeaderSeconds(std::span<const std::uint8_t> frame) {
  const auto word = BigEndian(frame, 0);
  if (!word || !HasFrameSync(*word)) return 0.0;
  const FrameHeader header = DecodeFrameHeader(*word);
  const std::int32_t bitrate = LookupBitrate(header.versionCode, header.layer, header.bitrateIndex);
  const std::int32_t rate = LookupSampleRate(header.versionCode, header.sampleRateIndex);
  if (header.layer != 3 || bitrate <= 0 || rate == 0) return 0.0;
  // The header belongs to this frame only when it ends within it.
  const auto length =
      static_cast<std::size_t>(FrameLength(header.versionCode, header.layer, bitrate, rate, header.paddingBit));
  const auto frames = FrameCount(header, frame.first(std::min(frame.size(), length)));
  if (!frames || *frames == 0) return 0.0;
  // Layer III frames hold 1152 samples in MPEG-1, 576 at the lower rates.
  const std::uint32_t samples = header.versionCode == kMpeg1 ? 1152 : 576;
  return static_cast<double>(std::uint64_t{*frames} * samples) / rate;
}

}  // namespace korvane::audio
