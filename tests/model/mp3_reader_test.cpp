#include "audio/mp3_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/temp_dir.h"
#include "resources/texts.h"
#include "support/mpeg_bytes.h"
#include "text/unicode.h"

namespace korvane {
namespace {

using testing::FrameHolding;
using testing::Frames;
using testing::HeaderBytes;
using testing::Id3v1;
using text::U16;

// MPEG-1 Layer III at 44100 Hz, without padding.
constexpr std::uint32_t k128 = 0xFFFB9064;  // 128 kbit/s: 417-byte frames
constexpr std::uint32_t k64 = 0xFFFB5000;   // 64 kbit/s: 208
constexpr std::uint32_t k320 = 0xFFFBE000;  // 320 kbit/s: 1044
constexpr std::uint32_t k32 = 0xFFFB1000;   // 32 kbit/s: 104

// An ID3v2 header for a tag of `size` bytes after it.
std::string Id3v2Head(std::uint32_t size, char flags = 0) {
  std::string head = "ID3\x04";
  head += '\0';
  head += flags;
  for (const int shift : {21, 14, 7, 0}) head += static_cast<char>((size >> shift) & 0x7F);
  return head;
}

class Mp3Inspection : public ::testing::Test {
 protected:
  std::u16string Write(const std::string& name, const std::string& bytes) {
    testing::WriteFile(dir_ / name, bytes);
    return text::FileNameToUtf16((dir_ / name).string());
  }

  // A sparse file of `size` bytes: `head`, zeros, and `tail` at the end.
  std::u16string WriteSized(const std::string& name, const std::string& head, std::uint64_t size,
                            const std::string& tail = "") {
    const auto path = dir_ / name;
    testing::WriteFile(path, head);
    std::filesystem::resize_file(path, size - tail.size());
    std::ofstream(path, std::ios::binary | std::ios::app) << tail;
    return text::FileNameToUtf16(path.string());
  }

  testing::TempDir dir_;
  resources::Texts texts_;
  audio::Mp3Reader reader_{texts_};
};

// --- The precise walk ------------------------------------------------------------

TEST_F(Mp3Inspection, PreciseWalkCountsEveryFrameOfEachKind) {
  // Counts that keep the sums clear of whole seconds, where rounding of the
  // added fractions would decide.
  struct Case {
    const char* what;
    std::uint32_t word;
    std::size_t length, count;
    std::uint32_t seconds, kbps;
  };
  const Case cases[] = {
      {"MPEG-1 Layer III", k128, 417, 1000, 26, 128},  // 26.0625 s
      {"padded", 0xFFFB9264, 418, 1000, 26, 128},      // 26.125 s
      {"MPEG-1 Layer I, 32 kbit/s, 32000 Hz", 0xFFFF1800, 48, 1001, 12, 32},
      {"MPEG-1 Layer II", 0xFFFD8000, 417, 1000, 26, 128},
      {"MPEG-2 Layer II, 64 kbit/s, 22050 Hz", 0xFFF58000, 417, 1000, 52, 64},
      // Layer III frames of the lower sampling frequencies hold 576 samples.
      {"MPEG-2 Layer III, 64 kbit/s, 22050 Hz", 0xFFF38000, 208, 1001, 26, 64},
      {"MPEG-2.5 Layer III, 8 kbit/s, 8000 Hz", 0xFFE31800, 72, 1001, 72, 8},
  };
  for (const Case& c : cases) {
    const auto path = Write("walk.mp3", Frames(c.word, c.length, c.count));
    EXPECT_TRUE(reader_.InspectPrecise(path, 1)) << c.what;
    EXPECT_EQ(reader_.FrameCount, c.count) << c.what;
    EXPECT_EQ(reader_.DurationSeconds, c.seconds) << c.what;
    EXPECT_EQ(reader_.AverageBitrate, c.kbps) << c.what;
    EXPECT_EQ(reader_.Flags, audio::kDurationComputed) << c.what;
  }
}

TEST_F(Mp3Inspection, PreciseKeepsTheFirstFramesVersionAndTheLastFramesFields) {
  // The middle frame has no sample rate of its own (index 3) and keeps the
  // previous one; the last has another rate, no checksum and other flags.
  std::string bytes = Frames(k128, 417, 500) + Frames(0xFFFB9C64, 417, 1) + Frames(k128, 417, 498);
  bytes += Frames(0xFFFA94CF, 384, 1);
  const auto path = Write("fields.mp3", bytes);

  ASSERT_TRUE(reader_.InspectPrecise(path, 1));
  EXPECT_EQ(reader_.FrameCount, 1000u);
  EXPECT_EQ(reader_.DurationSeconds, 26u);  // 999 × 417 × 8 ÷ 128000 + 384 × 8 ÷ 128000
  EXPECT_EQ(reader_.VersionCode, 3);
  EXPECT_EQ(reader_.Layer, 3);
  EXPECT_EQ(reader_.ProtectionBit, 1u);
  EXPECT_EQ(reader_.SampleRate, 48000);
  EXPECT_EQ(reader_.ChannelMode, 3u);
  EXPECT_EQ(reader_.CopyrightBit, 1u);
  EXPECT_EQ(reader_.OriginalBit, 1u);
  EXPECT_EQ(reader_.Emphasis, 3u);

  // The extrapolations decode the first frame's version, layer and bitrate only.
  ASSERT_TRUE(reader_.InspectFast(path, 1));
  EXPECT_EQ(reader_.DurationSeconds, 26u);
  EXPECT_EQ(reader_.AverageBitrate, 128u);
  EXPECT_EQ(reader_.VersionCode, 3);
  EXPECT_EQ(reader_.Layer, 3);
  EXPECT_EQ(reader_.Flags, audio::kDurationComputed);
  EXPECT_EQ(reader_.FrameCount, 0u);
  EXPECT_EQ(reader_.ProtectionBit, 0u);
  EXPECT_EQ(reader_.SampleRate, 0);
  EXPECT_EQ(reader_.ChannelMode + reader_.CopyrightBit + reader_.OriginalBit + reader_.Emphasis, 0u);
}

TEST_F(Mp3Inspection, VariableBitrateAddsEachFrameWhileFastSamplesTheFile) {
  const auto path = Write("vbr.mp3", Frames(k64, 208, 100) + Frames(k128, 417, 100) + Frames(k320, 1044, 100));
  ASSERT_TRUE(reader_.InspectPrecise(path, 1));
  EXPECT_EQ(reader_.FrameCount, 300u);
  EXPECT_EQ(reader_.DurationSeconds, 7u);  // 100 × (0.026 + 0.0260625 + 0.0261)
  EXPECT_EQ(reader_.AverageBitrate, 170u);
  // The first frame's 64 kbit/s would make the 166772 bytes last 20 s; the
  // stretches sampled take in most frames of so short a file.
  ASSERT_TRUE(reader_.InspectFast(path, 1));
  EXPECT_EQ(reader_.DurationSeconds, 7u);
  EXPECT_EQ(reader_.AverageBitrate, 183u);
}

TEST_F(Mp3Inspection, ExtrapolationsTakeTheFrameCountOfTheFirstFrame) {
  // 500 pairs of a 64 and a 320 kbit/s frame: 26.12 s, which the first
  // frame's 128 kbit/s would make 39 s.
  std::string audio;
  for (int i = 0; i < 500; ++i) audio += Frames(k64, 208, 1) + Frames(k320, 1044, 1);
  struct Case {
    const char* what;
    std::string first;
    std::uint32_t seconds, kbps;
  };
  const Case cases[] = {
      // A count of 2000 frames of 1152 samples at 44100 Hz: 52.24 s, whatever
      // the file holds, and its 626417 bytes in that time.
      {"Xing", FrameHolding(k128, 417, 36, testing::XingHeader(2000)), 52, 95},
      {"VBRI", FrameHolding(k128, 417, 36, testing::VbriHeader(2000)), 52, 95},
      // Without a count, the frames sampled: about 192 kbit/s.
      {"Xing without a count", FrameHolding(k128, 417, 36, testing::XingHeader(2000, "Xing", 14)), 26, 192},
  };
  for (const Case& c : cases) {
    const auto path = Write("vbr.mp3", c.first + audio + Id3v1("Song"));
    EXPECT_TRUE(reader_.InspectFast(path, 1)) << c.what;
    EXPECT_EQ(reader_.DurationSeconds, c.seconds) << c.what;
    EXPECT_EQ(reader_.AverageBitrate, c.kbps) << c.what;
    EXPECT_EQ(reader_.Title, u"Song") << c.what;
    EXPECT_TRUE(reader_.EstimateDuration(path)) << c.what;
    EXPECT_EQ(reader_.DurationSeconds, c.seconds) << c.what;
    EXPECT_EQ(reader_.AverageBitrate, c.kbps) << c.what;
  }
  // The count gives the duration, however short the file.
  EXPECT_FALSE(reader_.InspectFast(Write("long.mp3", FrameHolding(k128, 417, 36, testing::XingHeader(500000))), 1));
  EXPECT_EQ(reader_.DurationSeconds, 13061u);
}

TEST_F(Mp3Inspection, WithoutACountFramesSampledOverTheFileGiveTheBitrate) {
  // 128 kbit/s frames whose data is full of what looks like 32 kbit/s
  // headers, never 104 bytes apart.
  std::string lookalikes = HeaderBytes(k128);
  while (lookalikes.size() < 417) lookalikes += std::string("\xFF\xFB\x10\x00\x00", 5);
  lookalikes.resize(417);
  std::string lookalikeFrames;
  for (int i = 0; i < 1000; ++i) lookalikeFrames += lookalikes;
  struct Case {
    const char* what;
    std::string bytes;
    std::uint32_t seconds, kbps;
  };
  const Case cases[] = {
      // Precise: 26 s. The first frame's 64 kbit/s would make it 130 s.
      {"first frame unlike the rest", Frames(k64, 208, 1) + Frames(k320, 1044, 1000), 26, 320},
      // Precise: 28 s. Two quiet seconds at 32 kbit/s would make it 263 s,
      // and a mean of the first 16 KiB 142 s.
      {"quiet start", Frames(k32, 104, 77) + Frames(k320, 1044, 1000), 26, 320},
      // Precise: 26 s, taking the 128 kbit/s frames alone.
      {"data like headers", lookalikeFrames, 26, 128},
  };
  for (const Case& c : cases) {
    const auto path = Write("sampled.mp3", c.bytes);
    EXPECT_TRUE(reader_.EstimateDuration(path)) << c.what;
    EXPECT_EQ(reader_.DurationSeconds, c.seconds) << c.what;
    EXPECT_EQ(reader_.AverageBitrate, c.kbps) << c.what;
  }
}

TEST_F(Mp3Inspection, FreeFormatAndBadBitrateFramesCountButAddNothing) {
  // The frame right after such a header is found: the search resumes there.
  for (const std::uint32_t odd : {0xFFFB0064u, 0xFFFBF064u}) {
    const auto path = Write("odd.mp3", Frames(k128, 417, 500) + HeaderBytes(odd) + Frames(k128, 417, 500));
    ASSERT_TRUE(reader_.InspectPrecise(path, 1)) << std::hex << odd;
    EXPECT_EQ(reader_.FrameCount, 1001u);
    EXPECT_EQ(reader_.DurationSeconds, 26u);
    EXPECT_EQ(reader_.AverageBitrate, 127u);  // 128000 ÷ 1001
  }
  // As the first frame neither gives an extrapolation.
  for (const std::uint32_t odd : {0xFFFB0064u, 0xFFFBF064u}) {
    EXPECT_FALSE(reader_.InspectFast(Write("odd.mp3", Frames(odd, 417, 100)), 1));
    EXPECT_EQ(reader_.DurationSeconds, 0u);
    EXPECT_EQ(reader_.AverageBitrate, 0u);
  }
}

TEST_F(Mp3Inspection, ReservedVersionOrLayerInTheFirstFrameGivesNoDuration) {
  // A reserved version has no sample rate: nothing is counted.
  const auto version = Write("version.mp3", Frames(0xFFEB9064, 417, 100));
  EXPECT_FALSE(reader_.InspectPrecise(version, 1));
  EXPECT_EQ(reader_.FrameCount, 0u);
  EXPECT_EQ(reader_.Flags, 0u);
  EXPECT_FALSE(reader_.InspectFast(version, 1));
  EXPECT_EQ(reader_.VersionCode, 0);
  // A reserved layer has no bitrate: frames are counted, no time added.
  const auto layer = Write("layer.mp3", Frames(0xFFF99064, 417, 100));
  EXPECT_FALSE(reader_.InspectPrecise(layer, 1));
  EXPECT_EQ(reader_.FrameCount, 100u);
  EXPECT_EQ(reader_.Flags, audio::kDurationComputed);
  EXPECT_FALSE(reader_.InspectFast(layer, 1));
  EXPECT_FALSE(reader_.EstimateDuration(layer));
}

TEST_F(Mp3Inspection, PreciseHasNoUpperLimitWhileExtrapolationsStopAtThreeHours) {
  // 150100 frames of 72 bytes at 8 kbit/s: 10807.2 seconds.
  const auto path = Write("long.mp3", Frames(0xFFE31800, 72, 150100));
  EXPECT_TRUE(reader_.InspectPrecise(path, 1));
  EXPECT_EQ(reader_.DurationSeconds, 10807u);
  EXPECT_FALSE(reader_.InspectFast(path, 1));
  EXPECT_EQ(reader_.DurationSeconds, 10807u);
}

// --- Extrapolation from the file size ---------------------------------------------

TEST_F(Mp3Inspection, ExtrapolationCountsAllButTheLast128Bytes) {
  struct Case {
    const char* what;
    std::uint64_t size;
    bool tag;
    std::uint32_t seconds;
    bool valid;
  };
  const Case cases[] = {
      {"audio to the end", 4'000'128, false, 250, true},
      {"tag at the end", 4'000'128, true, 250, true},
      {"three hours", 172'800'128, false, 10800, true},
      {"a second more", 172'816'128, false, 10801, false},
      // Shorter than the 128 bytes: the 32-bit size wraps round to far too long.
      {"100 bytes", 100, false, 268435, false},
      // From 4 GiB on the size does not wrap into a plausible one (250 s).
      {"4 GiB and 4000128 bytes", (std::uint64_t{1} << 32) + 4'000'128, false, 268685, false},
  };
  for (const Case& c : cases) {
    const auto path = WriteSized("sized.mp3", HeaderBytes(k128), c.size, c.tag ? Id3v1("Title") : "");
    EXPECT_EQ(reader_.InspectFast(path, 1), c.valid) << c.what;
    EXPECT_EQ(reader_.DurationSeconds, c.seconds) << c.what;
    EXPECT_EQ(reader_.EstimateDuration(path), c.valid) << c.what;
    EXPECT_EQ(reader_.DurationSeconds, c.seconds) << c.what;
  }
}

// --- ID3v2 tags in front -----------------------------------------------------------

TEST_F(Mp3Inspection, LeadingId3v2TagIsSteppedOverNotScanned) {
  // Cover-art bytes that pass the sync test, over more than the search window.
  std::string body;
  while (body.size() < 40000) body += std::string("\xFF\xFB\x50\x00\xFF\xE0\x12", 7);
  body.resize(40000);
  const auto path = Write("cover.mp3", Id3v2Head(40000) + body + Frames(k128, 417, 1000) + Id3v1("Song"));

  ASSERT_TRUE(reader_.InspectPrecise(path, 1));
  EXPECT_EQ(reader_.FrameCount, 1000u);
  EXPECT_EQ(reader_.DurationSeconds, 26u);
  EXPECT_EQ(reader_.Title, u"Song");
  // The tag's 40010 bytes are no audio: 417000 bytes at 128 kbit/s.
  ASSERT_TRUE(reader_.InspectFast(path, 1));
  EXPECT_EQ(reader_.DurationSeconds, 26u);
  EXPECT_EQ(reader_.AverageBitrate, 128u);
}

TEST_F(Mp3Inspection, OnlyAWellFormedId3v2TagIsSteppedOver) {
  // The tag's body starts with a 64 kbit/s decoy, the 10 bytes after it with
  // a 32 kbit/s one; the frames after them are 128 kbit/s. So each way of
  // reading the head ends on a bitrate of its own: a tag stepped over lands
  // on the 32, a footer stepped over too on the 128, a head taken for no
  // tag finds the 64. The decoys are MPEG-2, so that the fast inspection's
  // mean bitrate does not take in the frames after them.
  constexpr std::uint32_t kMpeg2At64 = 0xFFF38000;
  constexpr std::uint32_t kMpeg2At32 = 0xFFF34000;
  const std::string decoy = HeaderBytes(kMpeg2At64) + std::string(96, '\0');
  const std::string footerDecoy = HeaderBytes(kMpeg2At32) + std::string(6, '\0');
  struct Case {
    const char* what;
    std::string head;
    std::uint32_t firstKbps;
  };
  const Case cases[] = {
      {"well-formed", Id3v2Head(100), 32},  // the 10 bytes after it are scanned
      {"footer flag", Id3v2Head(100, 0x10), 128},
      {"version FF", "ID3\xFF" + Id3v2Head(100).substr(4), 64},
      {"revision FF", "ID3\x04\xFF" + Id3v2Head(100).substr(5), 64},
      {"size byte 80", Id3v2Head(100).substr(0, 9) + "\x80", 64},
      {"not ID3", "ID2" + Id3v2Head(100).substr(3), 64},
  };
  for (const Case& c : cases) {
    const auto path = Write("v2.mp3", c.head + decoy + footerDecoy + Frames(k128, 417, 100));
    reader_.InspectFast(path, 1);
    EXPECT_EQ(reader_.AverageBitrate, c.firstKbps) << c.what;
  }
  // Well-formed, the body's decoy is never seen.
  reader_.InspectFast(Write("v2.mp3", Id3v2Head(100) + decoy + Frames(k128, 417, 100)), 1);
  EXPECT_EQ(reader_.AverageBitrate, 128u);
}

TEST_F(Mp3Inspection, EveryId3v2TagInARowIsSteppedOver) {
  // A tagger that adds a tag in front of the old one: the second tag's
  // bytes start with a Layer I header at 192 kbit/s.
  std::string picture = HeaderBytes(0xFFFF6000);
  while (picture.size() < 40000) picture += std::string("\xFF\xFB\x50\x00\xFF\xE0\x12", 7);
  picture.resize(40000);
  const std::string first = Id3v2Head(100) + std::string(100, '\0');
  const std::string second = Id3v2Head(40000) + picture;
  const std::string audio = Frames(k128, 417, 1000) + Id3v1("Song");
  struct Case {
    const char* what;
    std::string bytes;
    std::int32_t layer;
  };
  const Case cases[] = {
      {"two tags", first + second + audio, 3},
      {"three tags, one empty", first + Id3v2Head(0) + second + audio, 3},
      // Only tags that follow one another lead the file.
      {"a byte between", first + std::string(1, '\0') + second + audio, 1},
      {"second not well-formed", first + second.substr(0, 9) + "\x80" + picture + audio, 1},
  };
  for (const Case& c : cases) {
    const auto path = Write("tags.mp3", c.bytes);
    reader_.InspectPrecise(path, 1);
    EXPECT_EQ(reader_.Layer, c.layer) << c.what;
    reader_.InspectFast(path, 1);
    EXPECT_EQ(reader_.Layer, c.layer) << c.what;
    if (c.layer != 3) continue;
    ASSERT_TRUE(reader_.InspectPrecise(path, 1)) << c.what;
    EXPECT_EQ(reader_.FrameCount, 1000u) << c.what;
    EXPECT_EQ(reader_.Title, u"Song") << c.what;
    // None of the tags' bytes is audio: 417000 bytes at 128 kbit/s, not 28 s.
    ASSERT_TRUE(reader_.EstimateDuration(path)) << c.what;
    EXPECT_EQ(reader_.DurationSeconds, 26u) << c.what;
  }
}

TEST_F(Mp3Inspection, Id3v2TagsUpToTheEndLeaveNoFrames) {
  std::string tags;
  for (int i = 0; i < 20000; ++i) tags += Id3v2Head(0);
  for (const std::string& bytes : {tags, tags + Id3v2Head(1000) + Frames(k128, 417, 1)}) {
    const auto path = Write("tags.mp3", bytes);
    EXPECT_FALSE(reader_.InspectPrecise(path, 1));
    EXPECT_EQ(reader_.FrameCount, 0u);
    EXPECT_FALSE(reader_.EstimateDuration(path));
  }
}

TEST_F(Mp3Inspection, Id3v2TagLongerThanTheFileLeavesNoFrames) {
  const auto path = Write("huge.mp3", Id3v2Head(0x0FFFFFFF) + Frames(k128, 417, 100));
  EXPECT_FALSE(reader_.InspectPrecise(path, 1));
  EXPECT_EQ(reader_.FrameCount, 0u);
  EXPECT_EQ(reader_.Author, u"Unkown Artist");
  EXPECT_FALSE(reader_.InspectFast(path, 1));
  EXPECT_EQ(reader_.DurationSeconds, 0u);
  EXPECT_FALSE(reader_.EstimateDuration(path));
}

// --- ID3v1 texts and fallbacks ------------------------------------------------------

TEST_F(Mp3Inspection, TagTitleIsWidenedTrimmedAndShortened) {
  struct Case {
    std::string field;
    std::u16string title;
  };
  const Case cases[] = {
      {"Hello" + std::string(25, ' '), u"Hello"},
      {std::string(30, 'a'), std::u16string(26, u'a') + u"..."},
      {std::string(27, 'a'), std::u16string(26, u'a') + u"..."},
      {std::string(26, 'a'), std::u16string(26, u'a')},
      {std::string(30, ' '), u"Track n°07"},  // nothing left: the fallback
      {"Caf\xE9", u"Café"},                   // ISO 8859-1
      {"\xFF\xE0", u"ÿà"},
      {std::string("AB\0CD", 5), u"AB"},  // ends at the first zero
      {"Tab\t", u"Tab\t"},                // only spaces are trimmed
  };
  for (const Case& c : cases) {
    const auto path = Write("tag.mp3", Frames(k128, 417, 100) + Id3v1(c.field));
    EXPECT_TRUE(reader_.InspectFast(path, 7));
    EXPECT_EQ(reader_.Title, c.title) << text::U8(c.title);
  }
  const auto path = Write("tag.mp3", Frames(k128, 417, 100) + Id3v1("", "Zo\xE9   ", std::string(30, 'b')));
  EXPECT_TRUE(reader_.InspectPrecise(path, 12));
  EXPECT_EQ(reader_.Title, u"Track n°12");
  EXPECT_EQ(reader_.Author, u"Zoé");
  EXPECT_EQ(reader_.Album, std::u16string(26, u'b') + u"...");
}

TEST_F(Mp3Inspection, FallbacksFollowTheLanguage) {
  const auto path = Write("untagged.mp3", Frames(k128, 417, 100));
  ASSERT_TRUE(reader_.InspectFast(path, 3));
  EXPECT_EQ(reader_.Author, u"Unkown Artist");
  EXPECT_EQ(reader_.Title, u"Track n°03");
  texts_.LanguageOffset = resources::FrenchOffset;
  ASSERT_TRUE(reader_.InspectPrecise(path, 3));
  EXPECT_EQ(reader_.Author, u"Artiste Inconnu");
  EXPECT_EQ(reader_.Title, u"Piste n°03");
  EXPECT_TRUE(reader_.Album.Empty());
}

TEST_F(Mp3Inspection, EstimateLeavesTheTextsEmpty) {
  ASSERT_TRUE(reader_.EstimateDuration(Write("tagged.mp3", Frames(k128, 417, 100) + Id3v1("Song", "Band", "Disc"))));
  EXPECT_EQ(reader_.DurationSeconds, 2u);
  EXPECT_TRUE(reader_.Title.Empty());
  EXPECT_TRUE(reader_.Author.Empty());
  EXPECT_TRUE(reader_.Album.Empty());
}

// --- Files that cannot be inspected ---------------------------------------------------

TEST_F(Mp3Inspection, MissingFileOrFifoGivesFalseWithoutFallbacks) {
  const auto fifo = dir_ / "pipe.mp3";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A FIFO without a writer would block an ordinary open for ever.
  for (const auto& path : {text::FileNameToUtf16(fifo.string()), text::FileNameToUtf16((dir_ / "none.mp3").string())}) {
    EXPECT_FALSE(reader_.InspectPrecise(path, 1));
    EXPECT_FALSE(reader_.InspectFast(path, 1));
    EXPECT_FALSE(reader_.EstimateDuration(path));
    EXPECT_EQ(reader_.Flags, 0u);
    EXPECT_TRUE(reader_.Title.Empty());
    EXPECT_TRUE(reader_.Author.Empty());
  }
}

TEST_F(Mp3Inspection, GetDurationGivesTheDisplayFormWhenAsked) {
  ASSERT_TRUE(reader_.InspectPrecise(Write("a.mp3", Frames(k128, 417, 1000)), 1));
  catalogue::DurationText shown;
  EXPECT_EQ(reader_.GetDuration(&shown), 26u);
  EXPECT_EQ(shown, u"00'26\"");
  EXPECT_EQ(reader_.GetDuration(), 26u);
}

}  // namespace
}  // namespace korvane
