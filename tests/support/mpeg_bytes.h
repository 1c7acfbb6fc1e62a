// Byte fixtures for MPEG audio tests: header words as the four bytes a file
// holds, runs of frames with silent (zero) bodies, and the Xing and VBRI
// headers that encoders write into a first frame, and the ID3v1 tag that
// ends most files.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace korvane::testing {

// Four bytes, most significant first, as header words and the numbers of
// Xing and VBRI headers are stored.
inline std::string BigEndian32(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

inline std::string HeaderBytes(std::uint32_t word) { return BigEndian32(word); }

// `count` frames of `length` bytes, each a header followed by zeros.
inline std::string Frames(std::uint32_t word, std::size_t length, std::size_t count) {
  std::string frame = HeaderBytes(word);
  frame.resize(length, '\0');
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes += frame;
  return bytes;
}

// A frame of `length` bytes with the header `word` whose bytes from `at` on
// are `content` (past `length` when the content does not fit).
inline std::string FrameHolding(std::uint32_t word, std::size_t length, std::size_t at, const std::string& content) {
  std::string frame = Frames(word, length, 1);
  frame.resize(std::max(frame.size(), at + content.size()), '\0');
  frame.replace(at, content.size(), content);
  return frame;
}

// A Xing header as encoders write it: the tag ("Xing", or "Info" for a
// constant bitrate), the flags, then the frame count (flag 1) and the byte
// count (flag 2) when the flags say they are there.
inline std::string XingHeader(std::uint32_t frames, const char* tag = "Xing", std::uint32_t flags = 3,
                              std::uint32_t bytes = 0) {
  std::string header = std::string(tag) + BigEndian32(flags);
  if ((flags & 1) != 0) header += BigEndian32(frames);
  if ((flags & 2) != 0) header += BigEndian32(bytes);
  return header;
}

// A VBRI header: the tag, version 1, a delay and a quality, then the byte
// count and the frame count.
inline std::string VbriHeader(std::uint32_t frames, std::uint32_t bytes = 0) {
  return std::string("VBRI\0\x01\x04\x81\0\x4B", 10) + BigEndian32(bytes) + BigEndian32(frames);
}

// 128 bytes: "TAG", title, artist and album (30 bytes each, zero-padded).
inline std::string Id3v1(std::string title, std::string artist = "", std::string album = "") {
  std::string tag = "TAG";
  for (std::string* field : {&title, &artist, &album}) {
    field->resize(30, '\0');
    tag += *field;
  }
  tag.resize(128, '\0');
  return tag;
}

}  // namespace korvane::testing
