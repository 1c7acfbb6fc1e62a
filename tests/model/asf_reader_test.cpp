/*
 * Builds small ASF files byte by byte, some of them damaged at chosen spots, and checks what is
 * read back at three levels. AsfReader::Inspect works on files on disk and must leave either the
 * fields of the file or a cleared reader. audio::WalkHeader fills an AsfSummary, which may stay
 * partly filled when the header is damaged, and audio::IsPlausible judges such a summary without
 * any file. The fixture keeps one reader for a whole test, so cases run in sequence also show
 * whether values of an earlier file leak into the next.
 */
#include "audio/asf_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "audio/asf_header.h"
#include "core/temp_dir.h"
#include "resources/texts.h"
#include "support/asf_bytes.h"
#include "text/unicode.h"

namespace korvane {
namespace {

using namespace std::string_literals;
using audio::AsfReader;
using audio::AsfSummary;
using namespace testing::asf;

// The reader is built on texts and follows later changes to it, so texts has to be declared first:
// members are built in that order and destroyed in reverse.
class AsfReaderTest : public ::testing::Test {
 protected:
  // Writes `bytes`, then extends the file with a hole to `fileSize` bytes
  // when given, as data packets would.
  std::u16string Write(const std::string& bytes, std::uint64_t fileSize = 0) {
    // Each call takes a new number, so a path returned earlier still names its own unchanged file.
    const auto path = dir / ("file" + std::to_string(++files) + ".wma");
    testing::WriteFile(path, bytes);
    // Zero keeps the length of the bytes. A size below that length would cut the file instead of
    // extending it, so callers pass sizes well above it.
    if (fileSize > 0) std::filesystem::resize_file(path, fileSize);
    return text::FileNameToUtf16(path.string());
  }

  // Title and Author have to be empty as well, not set to the fallback texts that a successful
  // Inspect gives a file without them.
  void ExpectCleared() const {
    EXPECT_EQ(reader.Valid, 0);
    EXPECT_EQ(reader.FileSize, 0u);
    EXPECT_EQ(reader.Channels, 0u);
    EXPECT_EQ(reader.SampleRate, 0u);
    EXPECT_EQ(reader.DurationSeconds, 0u);
    EXPECT_EQ(reader.AverageBitrate, 0u);
    EXPECT_TRUE(reader.Title.Empty());
    EXPECT_TRUE(reader.Author.Empty());
  }

  testing::TempDir dir;
  int files = 0;
  resources::Texts texts;
  AsfReader reader{texts};
};

// --- Results -----------------------------------------------------------------

TEST_F(AsfReaderTest, DerivesDurationFromFileSizeAndMaxBitrate) {
  // The default properties give 128000 bit/s, so the file lasts 3,000,000 x 8 / 128000 = 187.5
  // seconds. AverageBitrate counts thousands of bits per second, hence 128.
  ASSERT_TRUE(reader.Inspect(Write(Header({FileProperties(), StreamProperties()}), 3'000'000), 1));
  EXPECT_EQ(reader.Valid, 1);
  EXPECT_EQ(reader.FileSize, 3'000'000u);
  EXPECT_EQ(reader.DurationSeconds, 187u);  // 187.5 truncated
  EXPECT_EQ(reader.AverageBitrate, 128u);
  EXPECT_EQ(reader.SampleRate, 44100u);
  EXPECT_EQ(reader.Channels, 2u);
}

// Sparse files: the sizes cost no disk space.
TEST_F(AsfReaderTest, LargeFilesNeitherOverflowNorWrapTheDuration) {
  constexpr std::uint64_t k600MiB = 600ull << 20;
  // The low 32 bits of this size are exactly 3,000,000, so a duration worked out from the FileSize
  // field would come to 187 seconds instead of 268622.
  constexpr std::uint64_t kPast4GiB = (1ull << 32) + 3'000'000;
  // 600 MiB is 629,145,600 bytes or 5,033,164,800 bits, already more than 32 bits hold. At 128000
  // bit/s that lasts 39321.6 seconds; at 1 bit/s the seconds themselves exceed the field, which
  // then stays at 4294967295.
  struct Case {
    const char* name;
    std::uint64_t fileSize;
    std::uint32_t maxBitrate;
    std::uint32_t duration;
    std::uint32_t fileSizeField;
  } const cases[] = {
      {"size x 8 beyond 32 bits", k600MiB, 128000, 39321, static_cast<std::uint32_t>(k600MiB)},
      {"size beyond 32 bits: low half kept, all of it timed", kPast4GiB, 128000, 268622, 3'000'000},
      {"duration beyond the field stays at its largest", k600MiB, 1, std::numeric_limits<std::uint32_t>::max(),
       static_cast<std::uint32_t>(k600MiB)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = Write(Header({FileProperties(c.maxBitrate), StreamProperties()}), c.fileSize);
    ASSERT_TRUE(reader.Inspect(path, 1));
    EXPECT_EQ(reader.DurationSeconds, c.duration);
    EXPECT_EQ(reader.FileSize, c.fileSizeField);
  }
}

TEST_F(AsfReaderTest, RefusedFilesLeaveTheReaderClearedWithoutFallbackTexts) {
  // The Header Object's own fields take 30 bytes: a 16-byte GUID, an 8-byte size, a 4-byte object
  // count and 2 reserved bytes. The cut at 26 therefore falls inside the count. With a count of 0
  // both objects are present in the bytes, yet none of them may be used.
  struct Case {
    const char* name;
    std::string bytes;
  } const cases[] = {
      {"maximum bitrate at the limit", Header({FileProperties(320000), StreamProperties()})},
      {"MPEG audio frame instead of a Header Object", "\xFF\xFB\x90\x64"s + std::string(600, '\0')},
      {"no header objects", Header({FileProperties(), StreamProperties()}, 0)},
      {"no Stream Properties", Header({FileProperties(128000)})},
      {"empty file", ""},
      {"cut inside the Header Object's own fields", Header({FileProperties(), StreamProperties()}).substr(0, 26)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A sound file with a title and an author goes first, so that the refusal has something to
    // clear: a reader that merely returned false would still show Old.
    reader.Inspect(Write(Header({FileProperties(), StreamProperties(), ContentDescription(u"Old", u"Old")})), 1);
    EXPECT_FALSE(reader.Inspect(Write(c.bytes), 1));
    ExpectCleared();
  }
  EXPECT_FALSE(reader.Inspect(text::FileNameToUtf16((dir / "missing.wma").string()), 1));
  ExpectCleared();
}

// One value at a time leaves its range while the other three stay acceptable, so a failure points
// to a single limit. Limits are tried from both sides, as with 319999 and 320000 for the bitrate.
TEST(AsfPlausible, AcceptsOnlyValuesAnAudioStreamCanHave) {
  const auto summary = [](std::int32_t maxBitrate, std::uint16_t channels, std::int32_t sampleRate,
                          std::int32_t bytesPerSecond) {
    AsfSummary s;
    s.MaxBitrate = maxBitrate;
    s.Channels = channels;
    s.SampleRate = sampleRate;
    s.BytesPerSecond = bytesPerSecond;
    return s;
  };
  struct Case {
    AsfSummary summary;
    bool plausible;
  } const cases[] = {
      // Maximum bitrate: above 0, below 320000; read from the file as signed.
      {summary(1, 2, 44100, 16000), true},
      {summary(319999, 2, 44100, 16000), true},
      {summary(320000, 2, 44100, 16000), false},
      {summary(0, 2, 44100, 16000), false},
      {summary(-1, 2, 44100, 16000), false},
      // Channels: 1 or 2.
      {summary(128000, 1, 44100, 16000), true},
      {summary(128000, 0, 44100, 16000), false},
      {summary(128000, 3, 44100, 16000), false},
      // Sample rate: 8000 to 96000.
      {summary(128000, 2, 8000, 16000), true},
      {summary(128000, 2, 96000, 16000), true},
      {summary(128000, 2, 7999, 16000), false},
      {summary(128000, 2, 96001, 16000), false},
      // Bytes per second: above 0, below 40000.
      {summary(128000, 2, 44100, 39999), true},
      {summary(128000, 2, 44100, 40000), false},
      {summary(128000, 2, 44100, 0), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(audio::IsPlausible(c.summary), c.plausible)
        << c.summary.MaxBitrate << " bit/s, " << c.summary.Channels << " ch, " << c.summary.SampleRate << " Hz, "
        << c.summary.BytesPerSecond << " B/s";
  }
}

// --- Titles and authors ------------------------------------------------------

TEST_F(AsfReaderTest, StoresTitleAndAuthorTrimmedAndShortened) {
  const std::u16string letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";  // 40
  const std::u16string note = u"\U0001F3B5";                                   // a surrogate pair
  // Lengths count UTF-16 units, and the expected texts fix the order of the steps: cut at 29, drop
  // trailing spaces, then replace what exceeds 26 by dots. Twenty letters, nine spaces and "tail"
  // are cut to 29 units and trimmed to 20, so no dots appear. With 25 letters before the note,
  // position 26 would split the surrogate pair, so 25 letters and the dots remain. With 24 letters
  // and four spaces, the cut at 29 would split it, so the whole pair goes and the spaces after it.
  struct Case {
    const char* name;
    std::u16string title;
    std::u16string author;
    std::u16string expectedTitle;
    std::u16string expectedAuthor;
  } const cases[] = {
      {"40 characters: 26 and dots", letters, letters, letters.substr(0, 26) + u"...", letters.substr(0, 26) + u"..."},
      {"26 characters stay", letters.substr(0, 26), u"Ana", letters.substr(0, 26), u"Ana"},
      {"trailing spaces go", u"Hello   ", u"Ana \t ", u"Hello", u"Ana \t"},
      {"spaces only: empty, no fallback", u"     ", u"  ", u"", u""},
      {"trimmed after the cut at 29", letters.substr(0, 20) + u"         tail", u"Ana", letters.substr(0, 20), u"Ana"},
      {"no title: numbered fallback", u"", u"Auteur", u"Track n°05", u"Auteur"},
      {"no author: fallback", u"Titre", u"", u"Titre", u"Unkown Artist"},
      {"beyond ASCII", u"Déjà vu – Œuvre ♪", u"夜に駆ける", u"Déjà vu – Œuvre ♪", u"夜に駆ける"},
      {"pair kept whole by the dots", letters.substr(0, 25) + note + u"xyz", u"Ana", letters.substr(0, 25) + u"...",
       u"Ana"},
      {"pair kept whole by the cut at 29", letters.substr(0, 24) + u"    " + note, u"Ana", letters.substr(0, 24),
       u"Ana"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(reader.Inspect(
        Write(Header({FileProperties(), StreamProperties(), ContentDescription(c.title, c.author)})), 5));
    EXPECT_EQ(text::U8(reader.Title.View()), text::U8(c.expectedTitle));
    EXPECT_EQ(text::U8(reader.Author.View()), text::U8(c.expectedAuthor));
  }
}

TEST_F(AsfReaderTest, FallbackTextsFollowTheLanguageAndTheTrackNumber) {
  // The number is padded to two digits but never cut to two: 3 gives 03 and 123 stays 123.
  struct Case {
    std::int32_t language;
    std::uint32_t track;
    std::u16string_view title;
    std::u16string_view author;
  } const cases[] = {
      {resources::EnglishOffset, 3, u"Track n°03", u"Unkown Artist"},
      {resources::FrenchOffset, 3, u"Piste n°03", u"Artiste Inconnu"},
      {resources::EnglishOffset, 123, u"Track n°123", u"Unkown Artist"},
  };
  // This header has no Content Description at all, which has to give the same fallbacks as one
  // with empty fields.
  const auto path = Write(Header({FileProperties(), StreamProperties()}));
  for (const Case& c : cases) {
    // The language changes after the reader was built, so Inspect has to look the texts up on each
    // call rather than keep those it started with.
    texts.LanguageOffset = c.language;
    ASSERT_TRUE(reader.Inspect(path, c.track));
    EXPECT_EQ(reader.Title, c.title);
    EXPECT_EQ(reader.Author, c.author);
  }
}

// --- Content Description fields ----------------------------------------------

TEST_F(AsfReaderTest, ReadsEachTextFieldFromWhereItStarts) {
  std::u16string long500;
  for (int i = 0; i < 50; ++i) long500 += u"0123456789";
  // Lengths are in bytes and are given apart from the fields, so they can disagree with what is
  // there. The author starts where the declared title length ends, not where the title stopped
  // being read: of 1000 bytes, 250 characters (500 bytes) are kept and the other 500 skipped.
  // Starting too early would show digits as the author.
  struct Case {
    const char* name;
    std::uint16_t titleLength;
    std::uint16_t authorLength;
    std::string fields;
    std::u16string_view title;
    std::u16string_view author;
  } const cases[] = {
      {"odd length: 3 characters, 1 byte passed over", 7, 12, Utf16Le(u"ABC") + "X" + Utf16Le(u"Auteur"), u"ABC",
       u"Auteur"},
      {"1000 bytes: 250 characters, 500 bytes passed over", 1000, 6, Utf16Le(long500) + Utf16Le(u"Ana"),
       std::u16string_view(long500).substr(0, 250), u"Ana"},
      {"text ends at its first zero", 14, 6, Utf16Le(u"Abc\0def"s) + Utf16Le(u"Ana"), u"Abc", u"Ana"},
      {"title longer than the object: nothing", 200, 6, Utf16Le(u"Abc"), u"", u""},
      {"author longer than the object: title only", 6, 100, Utf16Le(u"Abc") + Utf16Le(u"An"), u"Abc", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AsfSummary summary;
    // The object count of 1 leaves the neighbour out of the walk, so its author can appear only
    // through a read past the first object.
    const auto content = ContentDescription(c.titleLength, c.authorLength, c.fields);
    // A neighbour after the object shows any read beyond it.
    ASSERT_TRUE(audio::WalkHeader(Write(Header({content, ContentDescription(u"", u"Neighbour")}, 1)), summary));
    EXPECT_EQ(text::U8(summary.Title.View()), text::U8(c.title));
    EXPECT_EQ(text::U8(summary.Author.View()), text::U8(c.author));
  }
}

// --- The walk over damaged headers -------------------------------------------

TEST(AsfHeaderWalk, StaysWithinTheHeaderObjectAndTheFile) {
  const std::string bitrate = FileProperties();
  const std::string format = StreamProperties();
  const std::string title = ContentDescription(u"Title", u"");
  // Placed behind the Header Object, this one would replace the title if the walk ran on past the
  // header's end.
  const std::string outside = ContentDescription(u"Outside", u"");
  const std::string whole = Header({bitrate, format, title});
  // An object starts with 24 bytes, a GUID and a 64-bit size, so 23 is the largest size too small
  // to be one. The size (1 << 32) + 24 would look valid if only its low half were read, and the
  // walk would then reach the title. File Properties with 76 bytes of data end at byte 100, just
  // where the maximum bitrate would start. The first cut leaves 20 of the title object's 24
  // leading bytes; the second lacks only its last 2 bytes.
  struct Case {
    const char* name;
    std::string file;
    bool completes;
    std::int32_t maxBitrate;
    std::int32_t sampleRate;
    std::u16string_view title;
  } const cases[] = {
      {"sound header", whole, true, 128000, 44100, u"Title"},
      // A broken size ends the walk; what came before stays.
      // (With as many objects as a count can give, a size of 0 would hold the walk on one object.)
      {"object size 0", Header({bitrate, format, Object(kOtherGuid, "", 0), title}, 0x7FFFFFFF), true, 128000, 44100,
       u""},
      {"object size 23", Header({bitrate, format, Object(kOtherGuid, "", 23), title}), true, 128000, 44100, u""},
      {"object size 2^64-1", Header({bitrate, format, Object(kOtherGuid, "", ~0ull), title}), true, 128000, 44100, u""},
      {"object size with its high half set",
       Header({bitrate, format, Object(kOtherGuid, "", (1ull << 32) + 24), title}), true, 128000, 44100, u""},
      {"object past the Header Object's end",
       Header({bitrate, format, Object(kOtherGuid, "", 24 + 200), title}) + outside, true, 128000, 44100, u""},
      {"Header Object too small for a child", Header({bitrate, format, title}, {}, 29) + std::string(300, '\0'), true,
       0, 0, u""},
      // The count is bounded by the Header Object's extent.
      {"count 2^31-1", Header({bitrate, format, title}, 0x7FFFFFFF) + outside, true, 128000, 44100, u"Title"},
      {"negative count", Header({bitrate, format, title}, 0x80000000), true, 0, 0, u""},
      // A field outside its object is not read from the next one.
      {"File Properties too short for its bitrate",
       Header({Object(kFilePropertiesGuid, std::string(76, '\0')), format, title}), true, 0, 44100, u"Title"},
      {"last Stream Properties wins", Header({bitrate, format, StreamProperties(1, 22050, 8000)}), true, 128000, 22050,
       u""},
      // A file cut inside its header holds no audio.
      {"cut inside an object's header", whole.substr(0, whole.size() - title.size() + 20), false, 128000, 44100, u""},
      {"cut inside an object", whole.substr(0, whole.size() - 2), false, 128000, 44100, u""},
  };
  testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir / "walk.wma";
    testing::WriteFile(path, c.file);
    AsfSummary summary;
    // False means the file ended too early, not that the summary is empty: the values read before
    // the cut are still expected below.
    EXPECT_EQ(audio::WalkHeader(text::FileNameToUtf16(path.string()), summary), c.completes);
    // The size is that of the whole file, whatever sizes the header claims, and it is set even
    // when the walk fails.
    EXPECT_EQ(summary.FileSize, c.file.size());
    EXPECT_EQ(summary.MaxBitrate, c.maxBitrate);
    EXPECT_EQ(summary.SampleRate, c.sampleRate);
    EXPECT_EQ(text::U8(summary.Title.View()), text::U8(c.title));
  }
}

}  // namespace
}  // namespace korvane
