#include "audio/audio_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "text/unicode.h"

namespace korvane::audio {

AudioFile::~AudioFile() { Close(); }

bool AudioFile::Open(std::u16string_view path) {
  Close();
  const int fd = ::open(text::Utf16ToFileName(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  // O_NONBLOCK stays: it kept a FIFO from blocking the open, and reads of a
  // regular file ignore it, so clearing it would only cost two calls a file.
  fd_ = fd;
  size_ = static_cast<std::uint64_t>(st.st_size);
  position_ = bufferStart_ = 0;
  bufferLength_ = 0;
  readSize_ = kFirstReadBytes;
  return true;
}

void AudioFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool AudioFile::Move(std::int64_t delta) {
  if (delta < 0 && static_cast<std::uint64_t>(-(delta + 1)) + 1 > position_) return false;
  position_ += static_cast<std::uint64_t>(delta);
  return true;
}

bool AudioFile::Fill() {
  if (position_ >= bufferStart_ && position_ - bufferStart_ < bufferLength_) return true;
  if (fd_ < 0 || position_ >= size_) return false;
  // Reading on past the end of the last read (a frame walk skips ahead by a
  // frame at a time) counts as following on; anything else is a jump.
  const std::uint64_t end = bufferStart_ + bufferLength_;
  const bool followsOn = bufferLength_ > 0 && position_ >= end && position_ - end < buffer_.size();
  readSize_ = followsOn ? std::min(readSize_ * 2, buffer_.size()) : kFirstReadBytes;
  bufferStart_ = position_;
  bufferLength_ = 0;
  while (true) {
    const ssize_t n = ::pread(fd_, buffer_.data(), readSize_, static_cast<off_t>(position_));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // a read error ends the file like its end does
    bufferLength_ = static_cast<std::size_t>(n);
    return true;
  }
}

std::basic_string_view<std::uint8_t> AudioFile::Peek() {
  if (!Fill()) return {};
  const std::size_t offset = static_cast<std::size_t>(position_ - bufferStart_);
  return {buffer_.data() + offset, bufferLength_ - offset};
}

std::size_t AudioFile::Read(void* out, std::size_t count) {
  auto* dest = static_cast<std::uint8_t*>(out);
  std::size_t done = 0;
  while (done < count) {
    const auto available = Peek();
    if (available.empty()) break;
    const std::size_t n = std::min(count - done, available.size());
    std::memcpy(dest + done, available.data(), n);
    done += n;
    position_ += n;
  }
  return done;
}

}  // namespace korvane::audio
