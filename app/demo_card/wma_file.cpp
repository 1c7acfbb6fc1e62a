#include "app/demo_card/wma_file.h"

#include <array>
#include <cassert>

#include "audio/asf_guids.h"

namespace korvane::demo_card {
namespace {

using Guid = audio::AsfGuid;
using audio::kAudioMedia;
using audio::kContentDescriptionObject;
using audio::kDataObject;
using audio::kFilePropertiesObject;
using audio::kHeaderObject;
using audio::kNoErrorCorrection;
using audio::kPaddingObject;
using audio::kStreamPropertiesObject;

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
