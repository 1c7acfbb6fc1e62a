#include "app/demo_card/wma_file.h"

#include <array>
#include <cassert>

namespace korvane::demo_card {
namespace {

// GUIDs as the file stores them: the first three groups little-endian, the
// last two byte by byte as written.
using Guid = std::array<std::uint8_t, 16>;
// 75B22630-668E-11CF-A6D9-00AA0062CE6C
constexpr Guid kHeaderObject = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
// 8CABDCA1-A947-11CF-8EE4-00C00C205365
constexpr Guid kFilePropertiesObject = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                        0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
// B7DC0791-A9B7-11CF-8EE6-00C00C205365
constexpr Guid kStreamPropertiesObject = {0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                          0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
// 75B22633-668E-11CF-A6D9-00AA0062CE6C
constexpr Guid kContentDescriptionObject = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                            0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
// 75B22636-668E-11CF-A6D9-00AA0062CE6C
constexpr Guid kDataObject = {0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                              0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
// 1806D474-CADF-4509-A4BA-9AABCB96AAE8
constexpr Guid kPaddingObject = {0x74, 0xD4, 0x06, 0x18, 0xDF, 0xCA, 0x09, 0x45,
                                 0xA4, 0xBA, 0x9A, 0xAB, 0xCB, 0x96, 0xAA, 0xE8};
// F8699E40-5B4D-11CF-A8FD-00805F5C442B, the stream type of audio
constexpr Guid kAudioMedia = {0x40, 0x9E, 0x69, 0xF8, 0x4D, 0x5B, 0xCF, 0x11,
                              0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};
// 20FB5700-5B55-11CF-A8FD-00805F5C442B
constexpr Guid kNoErrorCorrection = {0x00, 0x57, 0xFB, 0x20, 0x55, 0x5B, 0xCF, 0x11,
                                     0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};

constexpr Guid kNoFileId{};
constexpr std::uint16_t kWmaV2FormatTag = 0x0161;
// The Header Object's two reserved bytes, as every writer sets them.
constexpr std::uint8_t kReserved1 = 0x01, kReserved2 = 0x02;
// Every object starts with its GUID and its 64-bit size.
constexpr std::uint64_t kObjectHeaderBytes = 24;
// The Header Object's own fields: the header, the number of children and
// the two reserved bytes.
constexpr std::uint64_t kHeaderObjectFields = kObjectHeaderBytes + 6;
// The Data Object's own fields: the header, file id, packet count, reserved.
constexpr std::uint64_t kDataObjectFields = kObjectHeaderBytes + 26;

// Little-endian numbers appended to a byte string.
class Bytes {
 public:
  Bytes& U8(std::uint8_t v) {
    bytes_ += static_cast<char>(v);
    return *this;
  }
  Bytes& U16(std::uint16_t v) { return U8(static_cast<std::uint8_t>(v)).U8(static_cast<std::uint8_t>(v >> 8)); }
  Bytes& U32(std::uint32_t v) { return U16(static_cast<std::uint16_t>(v)).U16(static_cast<std::uint16_t>(v >> 16)); }
  Bytes& U64(std::uint64_t v) { return U32(static_cast<std::uint32_t>(v)).U32(static_cast<std::uint32_t>(v >> 32)); }
  Bytes& Id(const Guid& guid) {
    for (std::uint8_t b : guid) U8(b);
    return *this;
  }
  Bytes& Raw(std::string_view raw) {
    bytes_ += raw;
    return *this;
  }
  Bytes& Zeros(std::uint64_t count) {
    bytes_.append(static_cast<std::size_t>(count), '\0');
    return *this;
  }
  const std::string& Str() const { return bytes_; }

 private:
  std::string bytes_;
};

// An object: its GUID, its size including these 24 bytes, its fields.
std::string Object(const Guid& guid, const Bytes& fields) {
  return Bytes().Id(guid).U64(kObjectHeaderBytes + fields.Str().size()).Raw(fields.Str()).Str();
}

// UTF-16LE with its terminating zero, as Content Description fields are.
std::string Utf16Le(std::u16string_view text) {
  Bytes bytes;
  for (char16_t unit : text) bytes.U16(unit);
  return bytes.U16(0).Str();
}

std::string FileProperties(const WmaFormat& format, std::uint64_t fileSize, std::uint32_t seconds) {
  constexpr std::uint32_t kSeekable = 2;
  // No packet follows, but players expect a packet size all the same.
  constexpr std::uint32_t kPacketBytes = 3200;
  const std::uint64_t duration100ns = std::uint64_t{seconds} * 10'000'000;
  return Object(kFilePropertiesObject, Bytes()
                                           .Id(kNoFileId)
                                           .U64(fileSize)
                                           .U64(0)              // creation date
                                           .U64(0)              // data packets
                                           .U64(duration100ns)  // play duration
                                           .U64(duration100ns)  // send duration
                                           .U64(0)              // preroll, ms
                                           .U32(kSeekable)
                                           .U32(kPacketBytes)  // minimum
                                           .U32(kPacketBytes)  // maximum
                                           .U32(format.maxBitrate));
}

// One audio stream; its format record (a WAVEFORMATEX) starts at offset 78.
std::string StreamProperties(const WmaFormat& format) {
  constexpr std::uint32_t kFormatRecordBytes = 18;
  constexpr std::uint16_t kStreamNumber = 1;
  return Object(kStreamPropertiesObject, Bytes()
                                             .Id(kAudioMedia)
                                             .Id(kNoErrorCorrection)
                                             .U64(0)  // time offset
                                             .U32(kFormatRecordBytes)
                                             .U32(0)  // error correction data
                                             .U16(kStreamNumber)
                                             .U32(0)  // reserved
                                             .U16(kWmaV2FormatTag)
                                             .U16(format.channels)
                                             .U32(format.sampleRate)
                                             .U32(format.bytesPerSecond)
                                             .U16(1)    // block alignment
                                             .U16(16)   // bits per sample
                                             .U16(0));  // no codec data follows
}

std::string ContentDescription(std::u16string_view title, std::u16string_view author) {
  const std::string titleBytes = Utf16Le(title);
  const std::string authorBytes = Utf16Le(author);
  return Object(kContentDescriptionObject, Bytes()
                                               .U16(static_cast<std::uint16_t>(titleBytes.size()))
                                               .U16(static_cast<std::uint16_t>(authorBytes.size()))
                                               .U16(0)  // copyright
                                               .U16(0)  // description
                                               .U16(0)  // rating
                                               .Raw(titleBytes)
                                               .Raw(authorBytes));
}

}  // namespace

std::string WmaFileBytes(const WmaFormat& format, std::uint32_t seconds, std::u16string_view title,
                         std::u16string_view author) {
  // Half a second more than asked: the reader truncates size × 8 ÷ bitrate.
  const std::uint64_t fileSize = (2 * std::uint64_t{seconds} + 1) * format.maxBitrate / 16;
  const std::string children =
      FileProperties(format, fileSize, seconds) + StreamProperties(format) + ContentDescription(title, author);
  // A Padding Object, which readers pass over, brings the file to its size;
  // the Data Object holds no packets, so a player finds nothing to decode
  // rather than packets that are not audio.
  const std::uint64_t fixedBytes =
      kHeaderObjectFields + children.size() + kObjectHeaderBytes /* of the padding */ + kDataObjectFields;
  assert(fileSize >= fixedBytes);
  const std::string padding = Object(kPaddingObject, Bytes().Zeros(fileSize - fixedBytes));
  return Bytes()
      .Id(kHeaderObject)
      .U64(kHeaderObjectFields + children.size() + padding.size())
      .U32(4)  // children
      .U8(kReserved1)
      .U8(kReserved2)
      .Raw(children)
      .Raw(padding)
      .Id(kDataObject)
      .U64(kDataObjectFields)
      .Id(kNoFileId)
      .U64(0)  // data packets
      .U8(1)   // reserved
      .U8(1)
      .Str();
}

}  // namespace korvane::demo_card
