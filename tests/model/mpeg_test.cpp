#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "audio/audio_file.h"
#include "audio/frame_scanner.h"
#include "audio/mpeg_header.h"
#include "audio/vbr_header.h"
#include "core/temp_dir.h"
#include "support/byte_by_byte_scanner.h"
#include "support/mpeg_bytes.h"
#include "text/unicode.h"

namespace korvane {
namespace {

using audio::AudioFile;
using audio::FrameHeader;
using testing::HeaderBytes;

// --- Header decoding -----------------------------------------------------------

TEST(MpegHeader, DecodesEveryFieldOfTheWord) {
  struct Case {
    std::uint32_t word;
    // version, layer, protection, bitrate and rate index, padding, mode,
    // copyright, original, emphasis
    FrameHeader expected;
  };
  const Case cases[] = {
      {0xFFFB9064, {3, 3, 1, 9, 0, 0, 1, 0, 1, 0}},   // MPEG-1 Layer III, 128 kbit/s, 44100 Hz
      {0xFFE00000, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},   // bits 00 are MPEG-2.5 and the reserved layer
      {0xFFFFFFFF, {3, 1, 1, 15, 3, 1, 3, 1, 1, 3}},  // every field at its top
      {0xFFF382C4, {2, 3, 1, 8, 0, 1, 3, 0, 1, 0}},   // MPEG-2 Layer III, padded
      {0xFFEB180B, {0, 3, 1, 1, 2, 0, 0, 1, 0, 3}},   // reserved version bits 01
      {0xFFFC4530, {3, 2, 0, 4, 1, 0, 0, 0, 0, 0}},   // Layer II, checksum; private bit, mode extension
  };
  for (const Case& c : cases) EXPECT_EQ(audio::DecodeFrameHeader(c.word), c.expected) << std::hex << c.word;
}

TEST(MpegHeader, OnlyTheElevenSyncBitsMakeAHeader) {
  EXPECT_TRUE(audio::HasFrameSync(0xFFE00000));
  EXPECT_TRUE(audio::HasFrameSync(0xFFFFFFFF));
  EXPECT_FALSE(audio::HasFrameSync(0xFFDFFFFF));  // one sync bit clear
  EXPECT_FALSE(audio::HasFrameSync(0x7FFFFFFF));
}

TEST(MpegHeader, BitrateRowFollowsVersionAndLayer) {
  struct Case {
    std::int32_t version, layer;
    std::uint32_t index;
    std::int32_t kbps;
  };
  const Case cases[] = {
      {3, 1, 14, 448}, {3, 2, 14, 384}, {3, 3, 14, 320}, {3, 3, 9, 128},  // MPEG-1 rows
      {2, 1, 14, 256}, {2, 2, 14, 160}, {2, 3, 14, 160}, {1, 3, 1, 8},    // lower sampling frequencies
      {0, 3, 1, 8},                                                       // a reserved version reads those rows too
      {3, 0, 9, 0},    {1, 0, 14, 0},                                     // a reserved layer has no bitrate
  };
  for (const Case& c : cases)
    EXPECT_EQ(audio::LookupBitrate(c.version, c.layer, c.index), c.kbps)
        << c.version << " " << c.layer << " " << c.index;
  // Free format and the bad index, whatever the row.
  for (const std::int32_t version : {1, 2, 3})
    for (const std::int32_t layer : {1, 2, 3}) {
      EXPECT_EQ(audio::LookupBitrate(version, layer, 0), 0);
      EXPECT_EQ(audio::LookupBitrate(version, layer, 15), -1);
    }
}

TEST(MpegHeader, SampleRateHasNoValueForReservedVersionOrIndex) {
  struct Case {
    std::int32_t version;
    std::uint32_t index;
    std::int32_t hz;
  };
  const Case cases[] = {
      {3, 0, 44100}, {3, 1, 48000}, {3, 2, 32000}, {2, 0, 22050}, {2, 1, 24000}, {2, 2, 16000}, {1, 0, 11025},
      {1, 1, 12000}, {1, 2, 8000},  {3, 3, 0},     {1, 3, 0},     {0, 0, 0},     {0, 2, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(audio::LookupSampleRate(c.version, c.index), c.hz) << c.version << " " << c.index;
}

TEST(MpegHeader, FrameLengthPerLayerAndVersion) {
  struct Case {
    std::int32_t version, layer, kbps, hz;
    std::uint32_t padding;
    std::int64_t bytes;
  };
  const Case cases[] = {
      {3, 3, 128, 44100, 0, 417}, {3, 3, 128, 44100, 1, 418},  // MPEG-1 Layer III
      {3, 1, 32, 32000, 0, 48},   {3, 1, 32, 32000, 1, 52},    // Layer I pads a 4-byte slot
      {2, 3, 64, 22050, 0, 208},  {2, 3, 64, 22050, 1, 209},   // 576 samples: half the MPEG-1 length
      {1, 3, 8, 8000, 0, 72},                                  // MPEG-2.5 Layer III likewise
      {2, 2, 64, 22050, 0, 417},  {2, 1, 32, 22050, 0, 68},    // Layer I and II keep their factors
      {3, 3, 0, 44100, 1, 1},     {3, 1, 0, 44100, 1, 4},      // free format: the padding alone
      {3, 3, -1, 44100, 0, -3},   {1, 2, -1, 8000, 0, -18},    // bad index: truncated toward zero
      {3, 1, -1, 44100, 1, 4},    {3, 3, 128, 0, 0, 0},        // no sample rate, no division
  };
  for (const Case& c : cases)
    EXPECT_EQ(audio::FrameLength(c.version, c.layer, c.kbps, c.hz, c.padding), c.bytes)
        << c.version << " " << c.layer << " " << c.kbps << " " << c.hz << " " << c.padding;
}

// --- Frame counts written by encoders ----------------------------------------------

TEST(VbrHeader, GivesTheDurationOfTheFrameCountWhereTheEncoderPutsIt) {
  using testing::FrameHolding;
  using testing::VbriHeader;
  using testing::XingHeader;
  // Layer III: MPEG-1 at 44100 Hz and 128 kbit/s (417 bytes), joint stereo,
  // mono, with a checksum; MPEG-2 at 22050 Hz and MPEG-2.5 at 8000 Hz.
  constexpr std::uint32_t kStereo = 0xFFFB9064, kMono = 0xFFFB90C4, kCrc = 0xFFFA9064;
  constexpr std::uint32_t kMpeg2 = 0xFFF38000, kMpeg2Mono = 0xFFF380C0, kMpeg25 = 0xFFE31800;
  constexpr double kMpeg1Frame = 1152.0 / 44100, kMpeg2Frame = 576.0 / 22050, kMpeg25Frame = 576.0 / 8000;
  struct Case {
    const char* what;
    std::string frame;
    double seconds;
  };
  const Case cases[] = {
      // After the side information: 32 or 17 bytes in MPEG-1, 17 or 9 below.
      {"MPEG-1 stereo", FrameHolding(kStereo, 417, 36, XingHeader(767)), 767 * kMpeg1Frame},
      {"Info of a constant bitrate", FrameHolding(kStereo, 417, 36, XingHeader(767, "Info")), 767 * kMpeg1Frame},
      {"MPEG-1 mono", FrameHolding(kMono, 417, 21, XingHeader(500)), 500 * kMpeg1Frame},
      {"MPEG-2 stereo", FrameHolding(kMpeg2, 208, 21, XingHeader(558)), 558 * kMpeg2Frame},
      {"MPEG-2 mono", FrameHolding(kMpeg2Mono, 208, 13, XingHeader(558)), 558 * kMpeg2Frame},
      {"MPEG-2.5", FrameHolding(kMpeg25, 72, 21, XingHeader(280)), 280 * kMpeg25Frame},
      {"all four fields", FrameHolding(kStereo, 417, 36, XingHeader(767, "Xing", 15, 123456)), 767 * kMpeg1Frame},
      {"largest count", FrameHolding(kStereo, 417, 36, XingHeader(0xFFFFFFFF)), 0xFFFFFFFF * kMpeg1Frame},
      // With a checksum, before it (as lame writes it) or after it.
      {"checksum, header before it", FrameHolding(kCrc, 417, 36, XingHeader(767)), 767 * kMpeg1Frame},
      {"checksum, header after it", FrameHolding(kCrc, 417, 38, XingHeader(767)), 767 * kMpeg1Frame},
      // VBRI: 32 bytes after the frame header, whatever the version.
      {"VBRI", FrameHolding(kStereo, 417, 36, VbriHeader(767, 99999)), 767 * kMpeg1Frame},
      {"VBRI, MPEG-2.5", FrameHolding(kMpeg25, 72, 36, VbriHeader(280)), 280 * kMpeg25Frame},

      // No count to take.
      {"no header", FrameHolding(kStereo, 417, 0, ""), 0},
      {"no frames flag", FrameHolding(kStereo, 417, 36, XingHeader(767, "Xing", 14, 555)), 0},
      {"count of 0", FrameHolding(kStereo, 417, 36, XingHeader(0)), 0},
      {"other tag", FrameHolding(kStereo, 417, 36, XingHeader(767, "Xinf")), 0},
      {"mono place in stereo", FrameHolding(kStereo, 417, 21, XingHeader(767)), 0},
      {"checksum place without one", FrameHolding(kStereo, 417, 38, XingHeader(767)), 0},
      {"Layer II", FrameHolding(0xFFFD8000, 417, 36, XingHeader(767)), 0},
      {"free format", FrameHolding(0xFFFB0064, 417, 36, XingHeader(767)), 0},
      {"bad bitrate", FrameHolding(0xFFFBF064, 417, 36, XingHeader(767)), 0},
      {"reserved sampling frequency", FrameHolding(0xFFFB9C64, 417, 36, XingHeader(767)), 0},
      {"no sync", FrameHolding(0xFFDB9064, 417, 36, XingHeader(767)), 0},
      {"count cut off by the end", FrameHolding(kStereo, 417, 36, XingHeader(767)).substr(0, 47), 0},
      {"only a header word", HeaderBytes(kStereo), 0},
      {"nothing", "", 0},
      // A 48-byte frame (8 kbit/s at 12000 Hz) ends before the VBRI count.
      {"count past the frame", FrameHolding(0xFFE31400, 48, 36, VbriHeader(280)), 0},
      {"Xing within that frame", FrameHolding(0xFFE31400, 48, 21, XingHeader(280)), 280 * 576.0 / 12000},
  };
  for (const Case& c : cases) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.frame.data());
    EXPECT_DOUBLE_EQ(audio::VbrHeaderSeconds({bytes, c.frame.size()}), c.seconds) << c.what;
  }
}

// --- The sync search -------------------------------------------------------------

class FrameScanner : public ::testing::Test {
 protected:
  // Writes `bytes` and opens them in `file`.
  void Load(AudioFile& file, const std::string& bytes) {
    testing::WriteFile(path_, bytes);
    ASSERT_TRUE(file.Open(text::FileNameToUtf16(path_.string())));
  }

  // Walks `bytes` with both searches, each call with the next skip of
  // `skips` (round and round), until they report false; every result,
  // header and position on true must be the same.
  void ExpectSameAsByteByByte(const std::string& bytes, const std::vector<std::int64_t>& skips,
                              std::uint64_t start = 0) {
    AudioFile buffered, reference;
    Load(buffered, bytes);
    ASSERT_TRUE(reference.Open(text::FileNameToUtf16(path_.string())));
    buffered.Seek(start);
    reference.Seek(start);
    for (std::size_t call = 0;; ++call) {
      const std::int64_t skip = skips[call % skips.size()];
      std::uint32_t h1 = 0, h2 = 0;
      const bool found = audio::FindFrameHeader(buffered, h1, skip);
      ASSERT_EQ(found, testing::FindFrameHeaderByteByByte(reference, h2, skip))
          << "call " << call << " skip " << skip << " size " << bytes.size();
      if (!found) return;
      ASSERT_EQ(h1, h2) << "call " << call;
      ASSERT_EQ(buffered.Position(), reference.Position()) << "call " << call;
    }
  }

  testing::TempDir dir_;
  std::filesystem::path path_ = dir_ / "scan.mp3";
};

std::string Zeros(std::size_t n) { return std::string(n, '\0'); }

TEST_F(FrameScanner, FindsTheFirstSyncWithinTenThousandAndOnePositions) {
  const std::string header = HeaderBytes(0xFFFB9064);
  struct Case {
    const char* what;
    std::string bytes;
    std::uint64_t start;
    std::int64_t skip;
    bool found;
    std::uint64_t position;  // after the header, when found
  };
  const Case cases[] = {
      {"header at once", header, 0, 0, true, 4},
      {"last position of the window", Zeros(10000) + header, 0, 0, true, 10004},
      {"one position too far", Zeros(10001) + header, 0, 0, false, 0},
      {"window counted from after the skip", Zeros(10100) + header, 0, 100, true, 10104},
      {"window after the skip, too far", Zeros(10101) + header, 0, 100, false, 0},
      {"three bytes", header.substr(0, 3), 0, 0, false, 0},
      {"sync in the last two bytes", Zeros(20) + header.substr(0, 2), 0, 0, false, 0},
      {"header ends the file", Zeros(20) + header, 0, 0, true, 24},
      {"reserved version and layer pass", HeaderBytes(0xFFE00000), 0, 0, true, 4},
      {"one sync bit short", HeaderBytes(0xFFDFFFFF) + HeaderBytes(0xFFF00000), 0, 0, true, 6},
      // From position 1 a sync starts there; a step back would find one at 0.
      {"skip 0 starts at the position", "\xFF" + HeaderBytes(0xFFE00000), 1, 0, true, 5},
      {"negative skip moves nothing", "\xFF" + HeaderBytes(0xFFE00000), 1, -1, true, 5},
      {"skip over a header", header + header, 0, 4, true, 8},
      {"skip past the end", header, 0, 100, false, 0},
      {"empty file", "", 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    AudioFile file;
    Load(file, c.bytes);
    file.Seek(c.start);
    std::uint32_t word = 0;
    const bool found = audio::FindFrameHeader(file, word, c.skip);
    EXPECT_EQ(found, c.found) << c.what;
    if (found && c.found) {
      EXPECT_EQ(file.Position(), c.position) << c.what;
      EXPECT_EQ(HeaderBytes(word), c.bytes.substr(c.position - 4, 4)) << c.what;
    }
  }
}

TEST_F(FrameScanner, HeaderStraddlingABufferRefillIsFoundAsByteByByte) {
  // Headers 5000 bytes apart lead the search up to the end of the first
  // buffer fill; the last one sits across the refill, at each offset.
  constexpr std::size_t kBoundary = AudioFile::kBufferBytes;
  for (std::size_t offset = kBoundary - 4; offset <= kBoundary + 1; ++offset) {
    std::string bytes = Zeros(kBoundary + 20000);
    for (std::size_t at = 0; at + 5000 < offset; at += 5000) bytes.replace(at, 4, HeaderBytes(0xFFFB9064));
    bytes.replace(offset, 4, HeaderBytes(0xFFF38000));
    ExpectSameAsByteByByte(bytes, {0});
    ExpectSameAsByteByByte(bytes, {413, -5, 0, 4999});
  }
}

TEST_F(FrameScanner, SameAsByteByByteOnGeneratedFiles) {
  const std::string header = HeaderBytes(0xFFFB9064);
  // Headers near the edge of the window, counted from the start and from
  // a skip, with decoys that fail the sync test just before them.
  for (const std::size_t gap : {9998u, 9999u, 10000u, 10001u, 10002u}) {
    const std::string decoyed = Zeros(gap - 2) + "\xFF\xC0" + header + Zeros(3);
    ExpectSameAsByteByByte(Zeros(gap) + header + Zeros(gap) + header, {0, static_cast<std::int64_t>(gap)});
    ExpectSameAsByteByByte(decoyed, {0});
    ExpectSameAsByteByByte(Zeros(300) + decoyed, {300});
    ExpectSameAsByteByByte(decoyed, {0}, 1);
  }
  // Short files, every length up to two headers.
  for (std::size_t n = 0; n <= 8; ++n) {
    ExpectSameAsByteByByte((header + header).substr(0, n), {0});
    ExpectSameAsByteByByte((header + header).substr(0, n), {1, -3});
  }
}

TEST_F(FrameScanner, SameAsByteByByteOnRandomFiles) {
  std::mt19937 random(20240501);
  const auto below = [&](std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random); };
  // Bytes rich in sync candidates: many zeros and FF, high second bytes.
  const auto randomByte = [&]() -> char {
    const std::uint32_t kind = below(10);
    if (kind < 5) return '\0';
    if (kind < 7) return '\xFF';
    if (kind < 8) return static_cast<char>(0xE0 + below(32));
    return static_cast<char>(below(256));
  };
  for (int iteration = 0; iteration < 400; ++iteration) {
    // Mostly small files; now and then one over several buffers.
    const std::size_t size = iteration % 40 == 0 ? 100000 + below(150000) : below(iteration % 2 ? 64 : 30000);
    // Sparse files (long zero runs between candidates) test the window.
    const bool sparse = iteration % 3 == 0;
    std::string bytes(size, '\0');
    for (char& b : bytes)
      if (!sparse || below(4000) == 0) b = randomByte();
    std::vector<std::int64_t> skips;
    for (int i = 0; i < 8; ++i) {
      const std::uint32_t kind = below(10);
      skips.push_back(kind < 2   ? -static_cast<std::int64_t>(below(10))
                      : kind < 9 ? below(700)
                                 : below(static_cast<std::uint32_t>(size) + 200));
    }
    ExpectSameAsByteByByte(bytes, skips, size > 0 ? below(static_cast<std::uint32_t>(size)) : 0);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace korvane
