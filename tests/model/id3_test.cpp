/*
 * Builds ID3v1 and ID3v2 tags as raw byte strings and checks which title and artist come out of
 * them. The first part decodes single ID3v1 tags. The second composes ID3v2 tags from small
 * builders for frame, text encoding and tag header, then compares the decoded pair with the
 * expected one. The last part writes tags around MPEG frames into a real file and reads it with
 * Mp3Reader, so that the order of ID3v1, ID3v2 and fallback texts is tested as well. The tests are
 * mostly tables whose `what` names the failing row.
 */
#include "audio/id3.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <span>
#include <string>

#include "audio/id3v2_text.h"
#include "audio/mp3_reader.h"
#include "core/temp_dir.h"
#include "resources/texts.h"
#include "support/mpeg_bytes.h"
#include "text/unicode.h"

namespace korvane {
namespace {

using audio::Id3v2Texts;
using testing::Id3v1;
using text::U8;

// The span only points into `bytes`, so the string must outlive it. Callers keep the tag in a
// named string for that reason.
std::span<const std::uint8_t> AsBytes(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// --- ID3v1 fields in ISO 8859-1 or in UTF-8 ---------------------------------------

std::u16string Id3v1Title(const std::string& field) {
  const std::string bytes = Id3v1(field);
  audio::Id3v1Tag tag;
  // A span of fixed extent may only be made from a range of exactly that size, so Id3v1() has to
  // give 128 bytes here.
  EXPECT_TRUE(audio::DecodeId3v1Tag(std::span<const std::uint8_t, 128>(AsBytes(bytes)), tag));
  return tag.title.Str();
}

TEST(Id3v1Text, Utf8FieldsAreDecodedAndOthersReadAsLatin1) {
  struct Case {
    const char* what;
    std::string field;
    std::u16string text;
  };
  // A field holds 30 bytes, and the rows cut by the writer fill it exactly: 5 + 24 + 1, 2 + 26 + 2
  // and 2 + 25 + 3. Only then may an unfinished last character be dropped instead of turning the
  // field into Latin-1. Some strings are lists of characters because in "\xC3a" the letter would
  // become part of the hex escape.
  const Case cases[] = {
      // What ffmpeg writes.
      {"UTF-8", "Caf\xC3\xA9 Cr\xC3\xA8me", u"Café Crème"},
      {"UTF-8 of three and four bytes", "\xE2\x82\xAC \xF0\x9F\x98\x80", u"€ 😀"},
      {"30 bytes of UTF-8 ending in a whole character",
       "\xC3\xA9t\xC3\xA9 " + std::string(20, 'a') + "\xC3\xA0\xC3\xA0", u"été " + std::u16string(20, u'a') + u"àà"},
      // A full field cut inside its last character by the writer.
      {"cut after one byte of two", "Caf\xC3\xA9" + std::string(24, 'x') + "\xC3", u"Café" + std::u16string(24, u'x')},
      {"cut after two bytes of three", "\xC3\xA9" + std::string(26, 'x') + "\xE2\x82", u"é" + std::u16string(26, u'x')},
      {"cut after three bytes of four", "\xC3\xA9" + std::string(25, 'x') + "\xF0\x9F\x98",
       u"é" + std::u16string(25, u'x')},
      // ISO 8859-1, as every byte that is not UTF-8 of several bytes.
      {"Latin-1", "Caf\xE9 Cr\xE8me", u"Café Crème"},
      {"Latin-1 that starts like UTF-8", std::string{'\xC3', 'a'}, u"Ãa"},
      {"ASCII", "Plain", u"Plain"},
      {"overlong UTF-8", "\xC0\xAF", u"À¯"},
      {"UTF-8 of a surrogate", "\xED\xA0\x80", u"í\u00A0\u0080"},
      {"a lead byte not cut by the field's end", std::string{'\xC3', 'a', 'b', 'c'}, u"Ãabc"},
      {"30 bytes of Latin-1 ending in a lead byte", std::string(29, 'x') + "\xE9", std::u16string(29, u'x') + u"é"},
      {"UTF-8 before a zero, Latin-1 after it", std::string("\xC3\xA9\0\xE9", 4), u"é"},
  };
  for (const Case& c : cases) EXPECT_EQ(Id3v1Title(c.field), c.text) << c.what;
}

TEST(Id3v1Text, EachFieldIsDecodedOnItsOwn) {
  // The album has C3 A9, which is a valid é, but ends in a lone E9. Its four bytes do not fill the
  // field, so the E9 is no cut character and the whole field falls back to Latin-1, which turns
  // the C3 A9 into two letters.
  const std::string bytes = Id3v1("Caf\xE9", "Zo\xC3\xAB", "\xC3\xA9t\xE9");
  audio::Id3v1Tag tag;
  ASSERT_TRUE(audio::DecodeId3v1Tag(std::span<const std::uint8_t, 128>(AsBytes(bytes)), tag));
  EXPECT_EQ(tag.title, u"Café");
  EXPECT_EQ(tag.artist, u"Zoë");
  EXPECT_EQ(tag.album, u"Ã©té");  // not UTF-8 as a whole
}

// --- ID3v2 tags, byte by byte -----------------------------------------------------

std::string BigEndian(std::uint64_t value, int bytes) {
  // Highest byte first: BigEndian(9, 4) gives 00 00 00 09. Bits that do not fit in `bytes` bytes
  // are dropped without notice.
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// Seven bits to a byte with the top bit clear, so no size byte can be FF. 300 is 2 × 128 + 44 and
// becomes 00 00 02 2C. Four bytes carry 28 bits, which makes 0x0FFFFFFF the largest size.
std::string Synchsafe(std::uint64_t value) {
  std::string out;
  for (const int shift : {21, 14, 7, 0}) out += static_cast<char>((value >> shift) & 0x7F);
  return out;
}

// A frame as each version writes it: ID3v2.2 with three-letter names and
// three size bytes, 2.3 with a plain size, 2.4 with a synchsafe one; the
// two flag bytes of 2.3 and 2.4 after the size.
std::string Frame22(const std::string& id, const std::string& body) { return id + BigEndian(body.size(), 3) + body; }
// The size counts the body without the ten header bytes. The default flags are built with a count
// because the literal "\0\0" would convert to an empty string.
std::string Frame23(const std::string& id, const std::string& body, const std::string& flags = std::string(2, '\0')) {
  return id + BigEndian(body.size(), 4) + flags + body;
}
// The size differs from that of Frame23 only from 128 bytes on: 1000 is 00 00 07 68 here and 00 00
// 03 E8 there. Short frames therefore cannot show whether a reader tells the two versions apart.
std::string Frame24(const std::string& id, const std::string& body, const std::string& flags = std::string(2, '\0')) {
  return id + Synchsafe(body.size()) + flags + body;
}

// The tag of `version` (2, 3 or 4) holding `frames`; `claimed` replaces the
// size it gives when not 0.
std::string Id3v2(int version, const std::string& frames, char flags = 0, std::uint32_t claimed = 0) {
  // The size leaves out the ten bytes of this header. It is taken from `frames` as passed, so for
  // an unsynchronised tag it includes the zeros that were put in.
  return "ID3" + std::string{static_cast<char>(version), '\0', flags} + Synchsafe(claimed ? claimed : frames.size()) +
         frames;
}

// Unsynchronisation: a zero byte after every FF, so that no FF is followed
// by a byte that could start a frame sync.
std::string Unsynchronised(const std::string& bytes) {
  std::string out;
  for (const char byte : bytes) {
    out += byte;
    // The zero is also added after an FF at the very end, and before a byte that is zero already:
    // FF 00 becomes FF 00 00, of which a reader has to remove just one.
    if (byte == '\xFF') out += '\0';
  }
  return out;
}

// Text frame bodies: the encoding byte, then the text.
std::string Latin1(const std::string& latin1) { return '\0' + latin1; }
// Works on UTF-16 units, so a surrogate pair goes through as two units. The first byte, 01, is the
// encoding that needs a byte-order mark; the mark itself is FF FE for little-endian and FE FF for
// big-endian.
std::string Utf16Bom(std::u16string_view text, bool bigEndian = false) {
  std::string out = bigEndian ? "\x01\xFE\xFF" : "\x01\xFF\xFE";
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return out;
}
// Drops the encoding byte and the two bytes of the mark, as encoding 02 is big-endian without a
// mark.
std::string Utf16Be(std::u16string_view text) { return '\x02' + Utf16Bom(text, true).substr(3); }
std::string Utf8(const std::string& utf8) { return '\x03' + utf8; }

// A zlib stream that stores `data` uncompressed, as a compressed frame holds it.
std::string Zlib(const std::string& data) {
  // The two running sums of Adler-32, the checksum that ends a zlib stream. The stream has to be
  // valid throughout: with a broken one, a reader that does inflate would find no title either and
  // the test would prove nothing.
  std::uint32_t a = 1, b = 0;
  for (const char byte : data) {
    a = (a + static_cast<std::uint8_t>(byte)) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block gives its length in 16 bits, so `data` may hold at most 65535 bytes.
  const auto size = static_cast<std::uint16_t>(data.size());
  // Two bytes of zlib header, then 01 for a block that is the last one and is stored.
  std::string out = "\x78\x01\x01";
  out += {static_cast<char>(size & 0xFF), static_cast<char>(size >> 8)};
  // The length is repeated with its bits inverted: 9 bytes give 09 00 F6 FF.
  out += {static_cast<char>(~size & 0xFF), static_cast<char>((~size >> 8) & 0xFF)};
  return out + data + BigEndian((b << 16) | a, 4);
}

struct Decoded {
  std::u16string title, artist;
  bool operator==(const Decoded&) const = default;
};

// googletest prints a failed comparison through this operator, so both texts show up readable, as
// UTF-8.
std::ostream& operator<<(std::ostream& out, const Decoded& d) { return out << U8(d.title) << " / " << U8(d.artist); }

// Also demands that the bytes are accepted as a tag. An empty text in the result thus means that
// the tag gave none, not that it was refused.
Decoded DecodeV2(const std::string& tag) {
  Id3v2Texts texts;
  EXPECT_TRUE(audio::DecodeId3v2Texts(AsBytes(tag), texts));
  return {texts.title.Str(), texts.artist.Str()};
}

TEST(Id3v2Text, TitleAndArtistOfEachVersionAndEncoding) {
  // Each of these frames takes 14 bytes, so 1100 of them are only 15400 bytes. It is their number
  // that stops the search, and the rows with 1000 and 1100 put the limit between the two.
  const auto many = [](int count) {
    std::string frames;
    for (int i = 0; i < count; ++i) frames += Frame23("TXXX", Latin1(std::string("k\0v", 3)));
    return frames;
  };
  struct Case {
    const char* what;
    std::string tag;
    Decoded texts;
  };
  // Title and artist are found in either order, and TPE2 does not stand in for TPE1.
  const Case cases[] = {
      {"2.2, Latin-1",
       Id3v2(2, Frame22("TT2", Latin1("Caf\xE9")) + Frame22("TP1", Latin1("Zo\xEB"))),
       {u"Café", u"Zoë"}},
      {"2.2, UTF-16",
       Id3v2(2, Frame22("TT2", Utf16Bom(u"Été")) + Frame22("TP1", Utf16Bom(u"Øystein"))),
       {u"Été", u"Øystein"}},
      {"2.3, Latin-1",
       Id3v2(3, Frame23("TIT2", Latin1("Caf\xE9")) + Frame23("TPE1", Latin1("Bj\xF6rk"))),
       {u"Café", u"Björk"}},
      {"2.3, UTF-16 little-endian",
       Id3v2(3, Frame23("TPE1", Utf16Bom(u"Zoë")) + Frame23("TIT2", Utf16Bom(u"Crème"))),
       {u"Crème", u"Zoë"}},
      {"2.3, UTF-16 big-endian", Id3v2(3, Frame23("TIT2", Utf16Bom(u"Ünï", true))), {u"Ünï", u""}},
      {"2.4, UTF-8",
       Id3v2(4, Frame24("TIT2", Utf8("Caf\xC3\xA9 \xF0\x9F\x98\x80")) + Frame24("TPE1", Utf8("S\xC3\xB8s"))),
       {u"Café 😀", u"Søs"}},
      {"2.4, UTF-16BE",
       Id3v2(4, Frame24("TIT2", Utf16Be(u"Δέλτα")) + Frame24("TPE1", Utf16Be(u"Ωμέγα"))),
       {u"Δέλτα", u"Ωμέγα"}},
      {"2.4, text ending in zeros", Id3v2(4, Frame24("TIT2", Utf8(std::string("Song\0\0", 6)))), {u"Song", u""}},
      // Other frames, and padding, around them.
      {"among others",
       Id3v2(3, Frame23("TALB", Latin1("Album")) + Frame23("PRIV", std::string("owner\0data", 10)) +
                    Frame23("TIT2", Latin1("Title")) + Frame23("TPE2", Latin1("Band")) +
                    Frame23("TPE1", Latin1("Artist")) + std::string(100, '\0')),
       {u"Title", u"Artist"}},
      {"neither", Id3v2(4, Frame24("TALB", Utf8("Album")) + Frame24("TSSE", Latin1("Lavf59"))), {u"", u""}},
      {"the first of two",
       Id3v2(3, Frame23("TIT2", Latin1("One")) + Frame23("TPE1", Latin1("A")) + Frame23("TIT2", Latin1("Two")) +
                    Frame23("TPE1", Latin1("B"))),
       {u"One", u"A"}},
      // Texts behind more frames than any tag holds are not looked for.
      {"after 1000 other frames",
       Id3v2(3, many(1000) + Frame23("TIT2", Latin1("T")) + Frame23("TPE1", Latin1("A"))),
       {u"T", u"A"}},
      {"after 1100 other frames",
       Id3v2(3, many(1100) + Frame23("TIT2", Latin1("T")) + Frame23("TPE1", Latin1("A"))),
       {u"", u""}},
      {"no frame", Id3v2(3, ""), {u"", u""}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeV2(c.tag), c.texts) << c.what;
}

TEST(Id3v2Text, UnsynchronisedTagsAndFrames) {
  // A UTF-16 byte-order mark FF FE is what unsynchronisation changes most.
  const std::string frames23 = Frame23("TIT2", Utf16Bom(u"ÿÿ Title")) + Frame23("TPE1", Utf16Bom(u"Artist"));
  // The mark FF FE and the ÿ, FF 00, become FF 00 FE FF 00 00. Too few or too many zeros removed
  // would spoil the mark or shift the units after it.
  const std::string unsynchronised24 = Unsynchronised(Utf16Bom(u"ÿ Title"));
  const std::string frameFlags24 = {'\0', '\x02'};
  struct Case {
    const char* what;
    std::string tag;
    Decoded texts;
  };
  // What a frame size counts depends on the version. In the 2.3 row the frames are built first, so
  // their sizes are those of the original bytes and hold only once the whole tag is restored. In
  // the 2.4 rows the body is changed first, so the size includes the added zeros.
  const Case cases[] = {
      {"2.3, the whole tag", Id3v2(3, Unsynchronised(frames23), '\x80'), {u"ÿÿ Title", u"Artist"}},
      {"2.4, one frame", Id3v2(4, Frame24("TIT2", unsynchronised24, frameFlags24)), {u"ÿ Title", u""}},
      {"2.4, the tag's flag", Id3v2(4, Frame24("TIT2", unsynchronised24), '\x80'), {u"ÿ Title", u""}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeV2(c.tag), c.texts) << c.what;
}

TEST(Id3v2Text, CompressedOrEncryptedFramesCountAsMissingAndHideNothingAfterThem) {
  // A frame that would read "Inflated" if its zlib stream were inflated.
  const std::string zlibTitle = BigEndian(9, 4) + Zlib(Latin1("Inflated"));
  // The stream adds 11 bytes to the data and the length in front 4, so the frame body is 1015
  // bytes. A reader has to step over those, not over the 1000 it would inflate to, or it misses
  // the frame behind.
  const std::string zlibPicture = BigEndian(1000, 4) + Zlib(std::string(1000, 'p'));
  struct Case {
    const char* what;
    std::string tag;
    Decoded texts;
  };
  // In the second flag byte, 2.3 marks compression with 80 and encryption with 40. 2.4 uses 08 for
  // compression, here together with 01 for the data length in front.
  const Case cases[] = {
      {"2.3 compressed title",
       Id3v2(3, Frame23("TIT2", zlibTitle, {'\0', '\x80'}) + Frame23("TPE1", Latin1("Band"))),
       {u"", u"Band"}},
      {"2.3 encrypted title", Id3v2(3, Frame23("TIT2", '\x01' + Latin1("Secret"), {'\0', '\x40'})), {u"", u""}},
      {"2.4 compressed title", Id3v2(4, Frame24("TIT2", zlibTitle, {'\0', '\x09'})), {u"", u""}},
      {"2.3 compressed picture first",
       Id3v2(3, Frame23("APIC", zlibPicture, {'\0', '\x80'}) + Frame23("TIT2", Latin1("After"))),
       {u"After", u""}},
      {"2.4 compressed picture first",
       Id3v2(4, Frame24("APIC", zlibPicture, {'\0', '\x09'}) + Frame24("TPE1", Latin1("After"))),
       {u"", u"After"}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeV2(c.tag), c.texts) << c.what;
}

TEST(Id3v2Text, TextsAreCutToTheRoomOfAnId3v1Field) {
  const std::u16string forty(40, u'a');
  EXPECT_EQ(DecodeV2(Id3v2(3, Frame23("TIT2", Utf16Bom(forty)))).title, std::u16string(30, u'a'));
  // Never half of a pair: 29 letters and the emoji that would take units 30 and 31.
  EXPECT_EQ(DecodeV2(Id3v2(4, Frame24("TPE1", Utf8(std::string(29, 'a') + "\xF0\x9F\x98\x80")))).artist,
            std::u16string(29, u'a'));
  // 28 letters leave units 29 and 30, just enough for both halves of the emoji.
  EXPECT_EQ(DecodeV2(Id3v2(4, Frame24("TPE1", Utf8(std::string(28, 'a') + "\xF0\x9F\x98\x80")))).artist,
            std::u16string(28, u'a') + u"😀");
}

TEST(Id3v2Text, ShortOrCutTagsGiveTheFramesTheyHold) {
  const std::string title = Frame23("TIT2", Latin1("T"));
  const std::string artist = Frame23("TPE1", Latin1("The artist"));
  // 34 bytes long, so the cut at 30 keeps the header and 20 of the 24 body bytes: the encoding and
  // "The artist of this ".
  const std::string longArtist = Frame23("TPE1", Latin1("The artist of this song"));
  const std::string picture = Frame23("APIC", std::string(100, 'p'));
  struct Case {
    const char* what;
    std::string tag;
    Decoded texts;
  };
  // The refused short title starts 14 bytes before the cut, while the artist that is accepted
  // starts 26 before it. The tag cut to 37 bytes gives nothing although its title frame is whole.
  // The twelve bytes of FF 00 shrink to six when restored, so the room for a frame header has to
  // be checked after that step.
  const Case cases[] = {
      {"one letter, nothing after it", Id3v2(3, title), {u"T", u""}},
      {"with a footer", Id3v2(4, Frame24("TIT2", Latin1("T")), '\x10') + "3DI\x04" + std::string(6, '\0'), {u"T", u""}},
      // TagLib would take the start of the artist's frame for all of it.
      {"cut inside the artist",
       Id3v2(3, picture + title + longArtist).substr(0, 10 + picture.size() + title.size() + 30),
       {u"T", u""}},
      {"cut after the artist",
       Id3v2(3, picture + artist + title).substr(0, 10 + picture.size() + artist.size() + 5),
       {u"", u"The artist"}},
      {"unsynchronised, cut inside the artist",
       Id3v2(3, picture + title + longArtist, '\x80').substr(0, 10 + picture.size() + title.size() + 30),
       {u"T", u""}},
      // Frames that start so close to the cut are never trusted.
      {"cut just after a short title",
       Id3v2(3, picture + title + artist).substr(0, 10 + picture.size() + title.size() + 2),
       {u"", u""}},
      {"claiming 256 MiB", Id3v2(3, title + artist + std::string(100, '\0'), '\0', 0x0FFFFFFF), {u"T", u"The artist"}},
      {"cut short in its first 64 bytes", Id3v2(3, title + artist).substr(0, 10 + title.size() + 15), {u"", u""}},
      // Tags shorter than a frame header, or than their own claim.
      {"header only", Id3v2(3, ""), {u"", u""}},
      {"three bytes", Id3v2(3, "TIT"), {u"", u""}},
      {"nine bytes", Id3v2(4, std::string("TIT2\0\0\0\x01\0", 9)), {u"", u""}},
      {"claims a frame, has none", Id3v2(3, "", '\0', 100), {u"", u""}},
      {"unsynchronised to under a header",
       Id3v2(3, std::string("\xFF\0\xFF\0\xFF\0\xFF\0\xFF\0\xFF\0", 12), '\x80'),
       {u"", u""}},
      {"frame size beyond the tag",
       Id3v2(3, "TIT2" + BigEndian(0x7FFFFFFF, 4) + std::string(2, '\0') + Latin1("T")),
       {u"", u""}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeV2(c.tag), c.texts) << c.what;

  Id3v2Texts texts;
  for (const std::string& notATag :
       {std::string("ID3"), std::string("ID3\x04\0\0\0\0\0\x80", 10) + title, "TAG" + std::string(7, '\0')}) {
    // The second string has a size byte with its top bit set but a good title frame behind it, so
    // a decoder that let the size pass would fill in "T".
    EXPECT_FALSE(audio::DecodeId3v2Texts(AsBytes(notATag), texts));
    EXPECT_TRUE(texts.title.Empty());
  }
}

// --- Which tag names a file's title and artist -----------------------------------

class TagNames : public ::testing::Test {
 protected:
  // 100 frames of MPEG-1 Layer III at 128 kbit/s between `front` and `back`.
  std::u16string Write(const std::string& front, const std::string& back = "") {
    // Every call uses the same file name, so a path returned earlier names the new content.
    testing::WriteFile(dir_ / "song.mp3", front + testing::Frames(0xFFFB9064, 417, 100) + back);
    return text::FileNameToUtf16((dir_ / "song.mp3").string());
  }

  // The names of the fast inspection, which the precise one must share.
  Decoded Names(const std::u16string& path) {
    reader_.InspectFast(path, 7);
    // Copied out because the precise inspection writes its names into the same fields. The 7
    // passed to both is the track number that shows up in the fallback title.
    const Decoded fast{reader_.Title.Str(), reader_.Author.Str()};
    reader_.InspectPrecise(path, 7);
    EXPECT_EQ(fast, (Decoded{reader_.Title.Str(), reader_.Author.Str()}));
    return fast;
  }

  testing::TempDir dir_;
  resources::Texts texts_;
  // Built from `texts_`, which must stay declared above it, since members are constructed in that
  // order.
  audio::Mp3Reader reader_{texts_};
};

// Title and artist are settled separately, each from ID3v1 if that has more than spaces, then from
// ID3v2, then from the fallback. One file can therefore take its title from one tag and its artist
// from the other.
TEST_F(TagNames, Id3v2FillsWhatId3v1LacksBeforeTheFallbacks) {
  const std::string v2 = Id3v2(3, Frame23("TIT2", Utf16Bom(u"Front Title")) + Frame23("TPE1", Utf16Bom(u"Front Band")));
  const std::string v2TitleOnly = Id3v2(4, Frame24("TIT2", Utf8("Caf\xC3\xA9")));
  struct Case {
    const char* what;
    std::string front, back;
    Decoded names;
  };
  // 40 letters are cut to 30, which is still over 26, so 26 and the dots remain. In the last row
  // "abc" and 27 spaces fill the 30 units and "def" is lost; the trim then leaves three letters.
  // Shortening before the trim would give "abc", spaces and dots.
  const Case cases[] = {
      {"ID3v1 full", v2, Id3v1("Back Title", "Back Band"), {u"Back Title", u"Back Band"}},
      {"no ID3v1", v2, "", {u"Front Title", u"Front Band"}},
      {"ID3v1 title empty", v2, Id3v1("", "Back Band"), {u"Front Title", u"Back Band"}},
      {"ID3v1 artist spaces only", v2, Id3v1("Back Title", "     "), {u"Back Title", u"Front Band"}},
      {"ID3v2 without an artist", v2TitleOnly, "", {u"Café", u"Unkown Artist"}},
      {"neither tag", "", "", {u"Track n°07", u"Unkown Artist"}},
      {"ID3v1 empty, ID3v2 spaces",
       Id3v2(3, Frame23("TIT2", Latin1("   "))),
       Id3v1(""),
       {u"Track n°07", u"Unkown Artist"}},
      // The room of 30 units first, then the trim and the cut to 26 and "...".
      {"long ID3v2 title",
       Id3v2(3, Frame23("TIT2", Latin1(std::string(40, 'x')))),
       "",
       {std::u16string(26, u'x') + u"...", u"Unkown Artist"}},
      {"spaces to the room",
       Id3v2(3, Frame23("TIT2", Latin1("abc" + std::string(27, ' ') + "def"))),
       "",
       {u"abc", u"Unkown Artist"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(Write(c.front, c.back)), c.names) << c.what;
  // The estimate reads no tag.
  ASSERT_TRUE(reader_.EstimateDuration(Write(v2)));
  // The last row left a title and an artist in the reader, so this also shows that an estimate
  // clears them.
  EXPECT_TRUE(reader_.Title.Empty());
  EXPECT_TRUE(reader_.Author.Empty());
}

TEST_F(TagNames, AtMostTheFirst4MiBOfAHugeOrHostileTagAreRead) {
  const std::string names = Frame23("TIT2", Latin1("Song")) + Frame23("TPE1", Latin1("Band"));
  // A picture of `size` bytes in front of the names.
  const auto picture = [](std::size_t size) { return Frame23("APIC", std::string(size, 'p')); };
  struct Case {
    const char* what;
    std::string tag;
    Decoded names;
  };
  // For the last row, 10 bytes of tag header, 15 of artist frame and 10 + 16329 of picture put the
  // title at 16364, which is 20 short of 16384. Its header and half of its text lie before the
  // border, the rest after it.
  const Case cases[] = {
      {"claiming 256 MiB in a small file", Id3v2(3, names, '\0', 0x0FFFFFFF), {u"Song", u"Band"}},
      {"a picture of 1 MiB first", Id3v2(3, picture(1 << 20) + names), {u"Song", u"Band"}},
      {"a picture of 5 MiB first", Id3v2(3, picture(5 << 20) + names), {u"Track n°07", u"Unkown Artist"}},
      // The title's frame starts 20 bytes before the first 16 KiB read end.
      {"the title across 16 KiB",
       Id3v2(3, Frame23("TPE1", Latin1("Band")) + picture(16329) + Frame23("TIT2", Latin1("Straddling title"))),
       {u"Straddling title", u"Band"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(Write(c.tag)), c.names) << c.what;

  // A file as long as its claim of 256 MiB (sparse, so it costs no disk).
  const auto path = dir_ / "huge.mp3";
  testing::WriteFile(path, Id3v2(3, names, '\0', 0x0FFFFFFF));
  // The 10 is the tag header, which the claimed size leaves out. The zeros that fill the file read
  // as padding after the names, and the frames appended next start exactly where the tag ends.
  std::filesystem::resize_file(path, 0x0FFFFFFF + 10);
  // Append mode keeps what is there, and the unnamed stream closes at the end of the statement, so
  // the frames are in the file before Names opens it.
  std::ofstream(path, std::ios::binary | std::ios::app) << testing::Frames(0xFFFB9064, 417, 100);
  EXPECT_EQ(Names(text::FileNameToUtf16(path.string())), (Decoded{u"Song", u"Band"}));
}

}  // namespace
}  // namespace korvane
