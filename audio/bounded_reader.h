// Little-endian numbers and bytes from one window of an AudioFile, such as
// one object of a container: a read that would go past the window's end or
// past what the file holds gives no value instead, and moves nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "audio/audio_file.h"

namespace korvane::audio {

class BoundedReader {
 public:
  // The window is `size` bytes from `start`; the caller has checked that
  // start + size does not overflow.
  BoundedReader(AudioFile& file, std::uint64_t start, std::uint64_t size) : file_(file), start_(start), size_(size) {}

  // Offset from the window's start of the next read.
  std::uint64_t Offset() const { return offset_; }
  std::uint64_t Remaining() const { return size_ - offset_; }

  // Moves to `offset` from the window's start, or to its end when that lies
  // beyond it.
  void MoveTo(std::uint64_t offset) { offset_ = offset < size_ ? offset : size_; }
  void Skip(std::uint64_t count) { MoveTo(count < Remaining() ? offset_ + count : size_); }

  // All of `out` or nothing.
  bool Bytes(std::span<std::uint8_t> out);

  std::optional<std::uint16_t> U16();
  std::optional<std::uint32_t> U32();
  std::optional<std::uint64_t> U64();

 private:
  AudioFile& file_;
  std::uint64_t start_;
  std::uint64_t size_;
  std::uint64_t offset_ = 0;
};

}  // namespace korvane::audio
