#include "audio/id3.h"

#include <algorithm>

#include "text/unicode.h"

namespace korvane::audio {

std::uint32_t Id3v2TagLength(std::span<const std::uint8_t, kId3v2HeaderBytes> head) {
  if (head[0] != 'I' || head[1] != 'D' || head[2] != '3') return 0;
  if (head[3] == 0xFF || head[4] == 0xFF) return 0;
  std::uint32_t size = 0;
  // Synchsafe: seven bits per byte, so that no size byte looks like a sync.
  for (std::size_t i = 6; i < kId3v2HeaderBytes; ++i) {
    if (head[i] >= 0x80) return 0;
    size = (size << 7) | head[i];
  }
  constexpr std::uint8_t kFooterFlag = 0x10;
  constexpr std::uint32_t kFrameBytes = kId3v2HeaderBytes;  // the header, and the footer when there is one
  return size + kFrameBytes + ((head[5] & kFooterFlag) != 0 ? kFrameBytes : 0);
}

std::uint64_t SkipId3v2Tags(AudioFile& file) {
  std::array<std::uint8_t, kId3v2HeaderBytes> head{};
  std::uint64_t end = 0;
  // Every tag moves the end on by at least its 10 header bytes and none is
  // looked for past the end of the file, so the loop ends.
  while (end < file.Size()) {
    file.Seek(end);
    const std::uint32_t length = file.Read(head.data(), head.size()) == head.size() ? Id3v2TagLength(head) : 0;
    if (length == 0) break;
    end += length;
  }
  // A seek, not a read: a tag's bytes (cover pictures above all) are never
  // looked at, so none of them can pass for a frame header.
  file.Seek(end);
  return end;
}

namespace {

constexpr bool IsContinuationByte(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// `bytes` without a character that their end cuts short: a lead byte
// followed by fewer continuation bytes than it announces.
std::span<const std::uint8_t> WithoutCutCharacter(std::span<const std::uint8_t> bytes) {
  std::size_t start = bytes.size();
  // A cut character has at most two of its continuation bytes.
  while (start > 0 && bytes.size() - start < 2 && IsContinuationByte(bytes[start - 1])) --start;
  if (start == 0) return bytes;
  const std::size_t lead = start - 1;
  const std::uint8_t byte = bytes[lead];
  const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
  const bool cut = byte >= 0xC2 && byte <= 0xF4 && bytes.size() - lead < length;
  return cut ? bytes.first(lead) : bytes;
}

void DecodeText(std::span<const std::uint8_t, kId3v1TextBytes> field, TagText& out) {
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  const std::span<const std::uint8_t> bytes(field.begin(), end);
  const auto utf8 = end == field.end() ? WithoutCutCharacter(bytes) : bytes;
  const std::string_view chars(reinterpret_cast<const char*>(utf8.data()), utf8.size());
  const bool severalBytes = std::any_of(utf8.begin(), utf8.end(), [](std::uint8_t byte) { return byte >= 0x80; });
  if (severalBytes && text::IsValidUtf8(chars)) {
    out.Assign(text::Utf8ToUtf16(chars));
    return;
  }
  // ISO 8859-1 is the first 256 code points.
  std::array<char16_t, kId3v1TextBytes> units{};
  std::copy(bytes.begin(), bytes.end(), units.begin());
  out.Assign({units.data(), bytes.size()});
}

}  // namespace

bool DecodeId3v1Tag(std::span<const std::uint8_t, kId3v1Bytes> bytes, Id3v1Tag& tag) {
  if (bytes[0] != 'T' || bytes[1] != 'A' || bytes[2] != 'G') return false;
  DecodeText(bytes.subspan<3, kId3v1TextBytes>(), tag.title);
  DecodeText(bytes.subspan<33, kId3v1TextBytes>(), tag.artist);
  DecodeText(bytes.subspan<63, kId3v1TextBytes>(), tag.album);
  return true;
}

bool ReadId3v1Tag(AudioFile& file, Id3v1Tag& tag) {
  if (file.Size() < kId3v1Bytes) return false;
  std::array<std::uint8_t, kId3v1Bytes> bytes{};
  file.Seek(file.Size() - kId3v1Bytes);
  return file.Read(bytes.data(), bytes.size()) == bytes.size() && DecodeId3v1Tag(bytes, tag);
}

}  // namespace korvane::audio
