#include "audio/asf_header.h"

#include <algorithm>
#include <optional>

#include "audio/asf_guids.h"
#include "audio/audio_file.h"

namespace korvane::audio {
namespace {

// Every object starts with its GUID and its 64-bit size.
constexpr std::uint64_t kObjectHeaderBytes = 24;
// After the Header Object's size come the number of its children and two
// reserved bytes; the first child follows.
constexpr std::uint64_t kFirstChildOffset = 30;

// Fields, by offset from the start of their object.
constexpr std::uint64_t kMaxBitrateOffset = 100;   // File Properties
constexpr std::uint64_t kChannelsOffset = 80;      // Stream Properties, in the audio format record at 78;
                                                   // the sample rate and bytes per second follow
constexpr std::uint64_t kFieldLengthsOffset = 24;  // Content Description; the texts follow at 34

std::optional<AsfGuid> ReadGuid(BoundedReader& reader) {
  AsfGuid guid{};
  if (!reader.Bytes(guid)) return std::nullopt;
  return guid;
}

void ReadFileProperties(BoundedReader& object, AsfSummary& summary) {
  object.MoveTo(kMaxBitrateOffset);
  if (const auto maxBitrate = object.U32()) summary.MaxBitrate = static_cast<std::int32_t>(*maxBitrate);
}

// When a file has several streams, the last one read sets the format.
void ReadStreamProperties(BoundedReader& object, AsfSummary& summary) {
  object.MoveTo(kChannelsOffset);
  const auto channels = object.U16();
  if (!channels) return;
  summary.Channels = *channels;
  const auto sampleRate = object.U32();
  if (!sampleRate) return;
  summary.SampleRate = static_cast<std::int32_t>(*sampleRate);
  if (const auto bytesPerSecond = object.U32()) summary.BytesPerSecond = static_cast<std::int32_t>(*bytesPerSecond);
}

}  // namespace

bool WalkHeader(std::u16string_view path, AsfSummary& summary) {
  AudioFile file;
  if (!file.Open(path)) return false;
  summary.FileSize = file.Size();

  BoundedReader header(file, 0, file.Size());
  const auto guid = ReadGuid(header);
  if (!guid || *guid != kHeaderObject) return false;
  const auto headerSize = header.U64();
  const auto count = header.U32();
  if (!headerSize || !count) return false;

  // Each child must lie within the Header Object, so that neither a count
  // above the children it holds nor a broken size walks on into the data
  // packets, and at least one object header long, so that every step moves
  // forward. A child that breaks either rule ends the walk, which still
  // counts as completed: what was read came from sound objects, and
  // IsPlausible decides whether that is enough. A child that runs past the
  // end of the file fails the walk instead: the file was cut inside its
  // header and holds no audio at all.
  std::uint64_t position = kFirstChildOffset;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(*count); ++i) {
    if (position > *headerSize || *headerSize - position < kObjectHeaderBytes) break;
    BoundedReader objectHeader(file, position, kObjectHeaderBytes);
    const auto childGuid = ReadGuid(objectHeader);
    // All 64 bits of the size: a size whose high half is set reaches past
    // any Header Object, however small its low half.
    const auto size = objectHeader.U64();
    if (!childGuid || !size) return false;
    if (*size < kObjectHeaderBytes || *size > *headerSize - position) break;
    if (position > file.Size() || *size > file.Size() - position) return false;

    BoundedReader object(file, position, *size);
    object.MoveTo(kObjectHeaderBytes);
    ReadHeaderObject(*childGuid, object, summary);
    position += *size;
  }
  return true;
}

void ReadHeaderObject(const AsfGuid& guid, BoundedReader& object, AsfSummary& summary) {
  if (guid == kFilePropertiesObject) {
    ReadFileProperties(object, summary);
  } else if (guid == kStreamPropertiesObject) {
    ReadStreamProperties(object, summary);
  } else if (guid == kContentDescriptionObject) {
    object.MoveTo(kFieldLengthsOffset);
    ReadContentDescription(object, summary);
  }
}

void ReadContentDescription(BoundedReader& object, AsfSummary& summary) {
  const auto titleLength = object.U16();
  const auto authorLength = object.U16();
  std::array<std::uint8_t, 6> otherLengths{};  // copyright, description, rating: not used
  if (!titleLength || !authorLength || !object.Bytes(otherLengths)) return;

  text::FixedText<kMaxFieldChars + 1> field;
  if (*titleLength > 0) {
    if (!ReadUnicodeField(object, *titleLength, field)) return;
    summary.Title = field;
  }
  if (*authorLength > 0 && ReadUnicodeField(object, *authorLength, field)) summary.Author = field;
}

bool ReadUnicodeField(BoundedReader& object, std::uint32_t byteLength, text::FixedText<kMaxFieldChars + 1>& text) {
  text.Clear();
  const std::size_t chars = std::min<std::size_t>(byteLength / 2, kMaxFieldChars);
  std::array<std::uint8_t, 2 * kMaxFieldChars> bytes{};
  if (!object.Bytes({bytes.data(), 2 * chars})) return false;
  // The odd byte and the characters beyond the limit are passed over, so the
  // next field is read from where it starts. A rest that runs past the
  // object leaves the reader at its end; the characters read still count.
  object.Skip(byteLength - 2 * chars);

  std::array<char16_t, kMaxFieldChars> units{};
  std::size_t length = 0;
  while (length < chars) {
    const auto unit = static_cast<char16_t>(bytes[2 * length] | bytes[2 * length + 1] << 8);
    if (unit == u'\0') break;
    units[length++] = unit;
  }
  text.Assign({units.data(), length});
  return true;
}

bool IsPlausible(const AsfSummary& summary) {
  return summary.MaxBitrate > 0 && summary.MaxBitrate < 320000 &&      //
         (summary.Channels == 1 || summary.Channels == 2) &&           //
         summary.SampleRate >= 8000 && summary.SampleRate <= 96000 &&  //
         summary.BytesPerSecond > 0 && summary.BytesPerSecond < 40000;
}

}  // namespace korvane::audio
