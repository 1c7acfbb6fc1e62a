// A read-only audio file behind a fixed buffer: the file operations the
// inspections need (read at the position, move relative, from the start or
// from the end, the size) without a system call per small read.
//
// Only regular files open, and opening never blocks (a FIFO on the card is
// refused, not waited on). Positions and sizes are 64-bit; a position past
// the end is allowed and reads nothing there. No allocation after Open.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace korvane::audio {

class AudioFile {
 public:
  AudioFile() = default;
  ~AudioFile();
  AudioFile(const AudioFile&) = delete;
  AudioFile& operator=(const AudioFile&) = delete;

  // `path` in UTF-16 as the catalogue holds it.
  bool Open(std::u16string_view path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  std::uint64_t Size() const { return size_; }
  std::uint64_t Position() const { return position_; }

  // Moves to an absolute position (past the end is allowed).
  void Seek(std::uint64_t position) { position_ = position; }

  // Moves by `delta`; false, without moving, when that would go before the
  // start of the file.
  bool Move(std::int64_t delta);

  // Reads up to `count` bytes at the position and moves past them; returns
  // the count read (0 at or past the end, or on a read error).
  std::size_t Read(void* out, std::size_t count);

  // The buffered bytes from the position on, filling the buffer first when
  // it holds none there: the fast path of scanners that look at many bytes.
  // Empty at the end of the file. Valid until the next call on this file.
  std::basic_string_view<std::uint8_t> Peek();

  static constexpr std::size_t kBufferBytes = 64 * 1024;
  // The first read after opening or a jump is small: a fast inspection
  // wants a few header bytes, not the buffer's worth. Reads that follow on
  // from the last one double in size up to the buffer.
  static constexpr std::size_t kFirstReadBytes = 4 * 1024;

 private:
  bool Fill();

  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
  std::uint64_t bufferStart_ = 0;  // file offset of buffer_[0]
  std::size_t bufferLength_ = 0;
  std::size_t readSize_ = kFirstReadBytes;
  std::array<std::uint8_t, kBufferBytes> buffer_{};
};

}  // namespace korvane::audio
