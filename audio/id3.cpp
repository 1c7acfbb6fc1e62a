#include "audio/id3.h"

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

std::uint32_t SkipId3v2Tag(AudioFile& file) {
  std::array<std::uint8_t, kId3v2HeaderBytes> head{};
  file.Seek(0);
  const std::uint32_t length = file.Read(head.data(), head.size()) == head.size() ? Id3v2TagLength(head) : 0;
  // A seek, not a read: a tag's bytes (cover pictures above all) are never
  // looked at, so none of them can pass for a frame header.
  file.Seek(length);
  return length;
}

namespace {

void Widen(std::span<const std::uint8_t, kId3v1TextBytes> bytes, Id3v1Text& out) {
  out.length = 0;
  for (const std::uint8_t byte : bytes) {
    if (byte == 0) break;
    out.units[out.length++] = byte;  // ISO 8859-1 is the first 256 code points
  }
}

}  // namespace

bool DecodeId3v1Tag(std::span<const std::uint8_t, kId3v1Bytes> bytes, Id3v1Tag& tag) {
  if (bytes[0] != 'T' || bytes[1] != 'A' || bytes[2] != 'G') return false;
  Widen(bytes.subspan<3, kId3v1TextBytes>(), tag.title);
  Widen(bytes.subspan<33, kId3v1TextBytes>(), tag.artist);
  Widen(bytes.subspan<63, kId3v1TextBytes>(), tag.album);
  return true;
}

bool ReadId3v1Tag(AudioFile& file, Id3v1Tag& tag) {
  if (file.Size() < kId3v1Bytes) return false;
  std::array<std::uint8_t, kId3v1Bytes> bytes{};
  file.Seek(file.Size() - kId3v1Bytes);
  return file.Read(bytes.data(), bytes.size()) == bytes.size() && DecodeId3v1Tag(bytes, tag);
}

}  // namespace korvane::audio
