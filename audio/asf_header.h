// The walk over the objects of an ASF Header Object, shared by AsfReader and
// its tests. Only the header is read; data packets are never touched.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "audio/asf_guids.h"
#include "audio/bounded_reader.h"
#include "text/fixed_text.h"

namespace korvane::audio {

// Longest title or author kept from a Content Description field, in UTF-16
// code units.
inline constexpr std::size_t kMaxFieldChars = 250;

// What the header walk found; all zero and empty until an object fills it.
struct AsfSummary {
  // The file's real size: 64-bit, so that the duration of a file of 4 GiB
  // or more does not come from its low 32 bits.
  std::uint64_t FileSize = 0;
  std::int32_t MaxBitrate = 0;  // bits per second
  std::uint16_t Channels = 0;
  std::int32_t SampleRate = 0;      // Hz
  std::int32_t BytesPerSecond = 0;  // average
  text::FixedText<kMaxFieldChars + 1> Title;
  text::FixedText<kMaxFieldChars + 1> Author;
};

// Object GUIDs, 16 bytes as stored in the file.

// Reads the Header Object of the file at `path` and the child objects it
// holds into `summary`. True when the walk completed: the file starts with
// a Header Object and every child it read lay within the file. A child that
// is malformed (smaller than an object header, or reaching past the Header
// Object) ends the walk early, and the walk still counts as completed.
bool WalkHeader(std::u16string_view path, AsfSummary& summary);

// Takes the fields of one known child object into `summary`; other objects
// are passed over. `object` is the child's own extent, positioned just past
// its GUID and size (offset 24). A read that fails ends the work on this
// object; what was read before stays.
void ReadHeaderObject(const AsfGuid& guid, BoundedReader& object, AsfSummary& summary);

// The title and author of a Content Description Object; `object` is at
// offset 24, where the five field lengths start.
void ReadContentDescription(BoundedReader& object, AsfSummary& summary);

// Reads a UTF-16LE field of `byteLength` bytes: at most kMaxFieldChars
// characters, then skips the rest of the field (an odd byte, characters
// beyond the limit), so the reader lands on the next field. `text` receives
// the characters up to the first zero one. False, with `text` empty, when
// the characters cannot be read.
bool ReadUnicodeField(BoundedReader& object, std::uint32_t byteLength, text::FixedText<kMaxFieldChars + 1>& text);

// Values that an audio stream can have: a maximum bitrate above 0 and below
// 320000 bit/s, 1 or 2 channels, 8000 to 96000 Hz, and above 0 and below
// 40000 bytes per second. The file size is not looked at.
bool IsPlausible(const AsfSummary& summary);

}  // namespace korvane::audio
