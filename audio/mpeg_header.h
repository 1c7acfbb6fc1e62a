// Decoding of the 32-bit MPEG audio frame header: pure functions over the
// header word and the standard tables (ISO/IEC 11172-3, ISO/IEC 13818-3 and
// the MPEG-2.5 extension of the version field). No file, no allocation.
//
// The word is assembled big-endian from the four header bytes; bit 31 is the
// top bit of the first byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvane::audio {

// `width` bits of `word` starting at bit `shift` (bit 0 the lowest).
constexpr std::uint32_t Field(std::uint32_t word, unsigned shift, unsigned width) {
  return (word >> shift) & ((1u << width) - 1u);
}

// The eleven frame-sync bits, all ones. Only they are tested when searching:
// a header with reserved or bad fields still counts as found.
inline constexpr std::uint32_t kSyncMask = 0xFFE00000u;
constexpr bool HasFrameSync(std::uint32_t word) { return (word & kSyncMask) == kSyncMask; }

inline constexpr std::int32_t kMpeg1 = 3;

// The header's fields as they stand, version and layer already mapped.
struct FrameHeader {
  std::int32_t versionCode = 0;  // 3 MPEG-1, 2 MPEG-2, 1 MPEG-2.5, 0 reserved
  std::int32_t layer = 0;        // 1, 2, 3 for Layer I, II, III; 0 reserved
  std::uint32_t protectionBit = 0;
  std::uint32_t bitrateIndex = 0;     // 0..15
  std::uint32_t sampleRateIndex = 0;  // 0..3
  std::uint32_t paddingBit = 0;
  std::uint32_t channelMode = 0;  // 0..3
  std::uint32_t copyrightBit = 0;
  std::uint32_t originalBit = 0;
  std::uint32_t emphasis = 0;  // 0..3

  friend constexpr bool operator==(const FrameHeader&, const FrameHeader&) = default;
};

constexpr FrameHeader DecodeFrameHeader(std::uint32_t word) {
  constexpr std::array<std::int32_t, 4> versionByBits = {1, 0, 2, kMpeg1};
  constexpr std::array<std::int32_t, 4> layerByBits = {0, 3, 2, 1};
  FrameHeader h;
  h.versionCode = versionByBits[Field(word, 19, 2)];
  h.layer = layerByBits[Field(word, 17, 2)];
  h.protectionBit = Field(word, 16, 1);
  h.bitrateIndex = Field(word, 12, 4);
  h.sampleRateIndex = Field(word, 10, 2);
  h.paddingBit = Field(word, 9, 1);
  // bit 8 (private) and bits 5..4 (mode extension) mean nothing here
  h.channelMode = Field(word, 6, 2);
  h.copyrightBit = Field(word, 3, 1);
  h.originalBit = Field(word, 2, 1);
  h.emphasis = Field(word, 0, 2);
  return h;
}

// Bitrates in kbit/s by row and bitrate index. Index 0 (free format) is 0 and
// index 15 (bad) is -1 in every row.
inline constexpr std::array<std::array<std::int32_t, 16>, 6> BitrateTable = {{
    // 0: MPEG-1 Layer I
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, -1},
    // 1: MPEG-1 Layer II
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, -1},
    // 2: MPEG-1 Layer III
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1},
    // 3: MPEG-2 and MPEG-2.5 Layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, -1},
    // 4: MPEG-2 and MPEG-2.5 Layer II
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1},
    // 5: MPEG-2 and MPEG-2.5 Layer III (the same as Layer II)
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1},
}};

// The bitrate of `bitrateIndex` (0..15) for a version and layer: MPEG-1 reads
// rows 0..2, every other version the lower-rate rows 3..5. A reserved layer
// (0) has no bitrate: 0.
constexpr std::int32_t LookupBitrate(std::int32_t versionCode, std::int32_t layer, std::uint32_t bitrateIndex) {
  if (layer < 1 || layer > 3 || bitrateIndex > 15) return 0;
  const std::size_t row = static_cast<std::size_t>(layer - 1) + (versionCode == kMpeg1 ? 0 : 3);
  return BitrateTable[row][bitrateIndex];
}

// Sampling frequencies in Hz by VersionCode (row) and sampling frequency
// index (column); 0 where there is no value: the reserved version and the
// reserved index 3.
inline constexpr std::array<std::array<std::int32_t, 4>, 4> SampleRateTable = {{
    {0, 0, 0, 0},              // 0: reserved version
    {11025, 12000, 8000, 0},   // 1: MPEG-2.5
    {22050, 24000, 16000, 0},  // 2: MPEG-2
    {44100, 48000, 32000, 0},  // 3: MPEG-1
}};

// The sampling frequency, or 0 when there is none; a caller keeps the rate it
// had then.
constexpr std::int32_t LookupSampleRate(std::int32_t versionCode, std::uint32_t sampleRateIndex) {
  if (versionCode < 0 || versionCode > 3 || sampleRateIndex > 3) return 0;
  return SampleRateTable[static_cast<std::size_t>(versionCode)][sampleRateIndex];
}

// Frame length in bytes, header included, with divisions truncating toward
// zero as the integer arithmetic of encoders does. A bitrate of 0 or -1 gives
// a length of 4 or less (nothing to skip); a sample rate of 0 gives 0.
constexpr std::int64_t FrameLength(std::int32_t versionCode, std::int32_t layer, std::int32_t bitrate,
                                   std::int32_t sampleRate, std::uint32_t padding) {
  if (sampleRate <= 0) return 0;
  const std::int64_t pad = padding;
  // A Layer I slot is 4 bytes; a frame holds 384 samples.
  if (layer == 1) return (12000 * std::int64_t{bitrate} / sampleRate + pad) * 4;
  // Layer II and MPEG-1 Layer III frames hold 1152 samples; Layer III of
  // MPEG-2 and MPEG-2.5 holds 576, so its frames are half as long.
  const std::int64_t factor = (layer == 3 && versionCode != kMpeg1) ? 72000 : 144000;
  return factor * bitrate / sampleRate + pad;
}

}  // namespace korvane::audio
