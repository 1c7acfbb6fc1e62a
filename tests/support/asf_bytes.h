// Bytes of ASF (WMA) files assembled from their fields, for tests that need
// a file the WMA reader accepts or one that is malformed in a chosen way.
// GUIDs are written out byte by byte as a file holds them, apart from the
// reader's own table.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::testing::asf {

inline std::string Le(std::uint64_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
  return out;
}
inline std::string Le16(std::uint64_t value) { return Le(value, 2); }
inline std::string Le32(std::uint64_t value) { return Le(value, 4); }
inline std::string Le64(std::uint64_t value) { return Le(value, 8); }

inline std::string Utf16Le(std::u16string_view text) {
  std::string out;
  for (const char16_t unit : text) out += Le16(unit);
  return out;
}

inline const std::string kHeaderGuid("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
inline const std::string kFilePropertiesGuid("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
inline const std::string kStreamPropertiesGuid("\x91\x07\xDC\xB7\xB7\xA9\xCF\x11\x8E\xE6\x00\xC0\x0C\x20\x53\x65", 16);
inline const std::string kContentDescriptionGuid("\x33\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C",
                                                 16);
inline const std::string kOtherGuid(16, '\x5A');

// GUID, 64-bit size (the true one unless given), body.
inline std::string Object(const std::string& guid, const std::string& body, std::optional<std::uint64_t> size = {}) {
  return guid + Le64(size.value_or(24 + body.size())) + body;
}

inline std::string FileProperties(std::uint32_t maxBitrate = 128000) {
  // File id, sizes, dates, durations, preroll, flags, packet sizes: not read.
  return Object(kFilePropertiesGuid, std::string(76, '\0') + Le32(maxBitrate));
}

inline std::string StreamProperties(std::uint16_t channels = 2, std::uint32_t sampleRate = 44100,
                                    std::uint32_t bytesPerSecond = 16000) {
  // Stream type and error correction up to the audio format record at 78.
  return Object(kStreamPropertiesGuid, std::string(54, '\0') + Le16(0x161) + Le16(channels) + Le32(sampleRate) +
                                           Le32(bytesPerSecond) + Le16(4) + Le16(16));
}

// The five field lengths, then `fields`.
inline std::string ContentDescription(std::uint16_t titleLength, std::uint16_t authorLength,
                                      const std::string& fields) {
  return Object(kContentDescriptionGuid, Le16(titleLength) + Le16(authorLength) + Le16(0) + Le16(0) + Le16(0) + fields);
}

inline std::string ContentDescription(std::u16string_view title, std::u16string_view author) {
  const std::string titleBytes = Utf16Le(title);
  const std::string authorBytes = Utf16Le(author);
  return ContentDescription(static_cast<std::uint16_t>(titleBytes.size()),
                            static_cast<std::uint16_t>(authorBytes.size()), titleBytes + authorBytes);
}

// A Header Object holding `children`; its count and size are the true ones
// unless given.
inline std::string Header(std::initializer_list<std::string> children, std::optional<std::uint32_t> count = {},
                          std::optional<std::uint64_t> size = {}) {
  std::string body;
  for (const std::string& child : children) body += child;
  return kHeaderGuid + Le64(size.value_or(30 + body.size())) + Le32(count.value_or(children.size())) + "\x01\x02" +
         body;
}

}  // namespace korvane::testing::asf
