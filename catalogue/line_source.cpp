#include "catalogue/line_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "catalogue/catalogue.h"
#include "text/fixed_text.h"
#include "text/unicode.h"

namespace korvane::catalogue {

LineSource::~LineSource() { Close(); }

bool LineSource::Open(const std::string& path) {
  Close();
  // O_NONBLOCK so that opening a FIFO cannot wait for a writer, O_NOCTTY so
  // that a terminal device never becomes ours; both are refused right
  // after, like every file that is not a regular one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  pos_ = len_ = 0;
  fileDone_ = atEnd_ = false;
  segmentPending_ = false;
  handed_ = 0;
  pieceStartsLine_ = true;
  pieceEndsLine_ = pieceIsWholeLine_ = false;
  DetectEncoding();
  return true;
}

void LineSource::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool LineSource::FillBuffer() {
  if (pos_ < len_) return true;
  while (!fileDone_) {
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fileDone_ = true;  // a read error ends the file like its end does
      break;
    }
    pos_ = 0;
    len_ = static_cast<std::size_t>(n);
    return true;
  }
  return false;
}

bool LineSource::PeekByte(unsigned char& b) {
  if (!FillBuffer()) return false;
  b = buffer_[pos_];
  return true;
}

void LineSource::DetectEncoding() {
  encoding_ = Encoding::Utf8;
  if (!FillBuffer()) return;
  // The first read holds the whole mark unless the file is shorter.
  const std::string_view head(reinterpret_cast<const char*>(buffer_.data()), len_);
  if (head.starts_with("\xEF\xBB\xBF")) {
    pos_ = 3;
  } else if (head.starts_with("\xFF\xFE")) {
    encoding_ = Encoding::Utf16Le;
    pos_ = 2;
  } else if (head.starts_with("\xFE\xFF")) {
    encoding_ = Encoding::Utf16Be;
    pos_ = 2;
  }
}

bool LineSource::ReadSegment() {
  raw_.clear();
  segment_.clear();
  segmentEndsLine_ = false;
  segmentHidNul_ = false;
  const std::size_t unitBytes = encoding_ == Encoding::Utf8 ? 1 : 2;
  bool any = false;
  bool nul = false;
  // Bytes taken from the file for this segment, seen or not: the segment
  // ends at the limit also after a NUL, so that a file of zeros costs one
  // segment per piece and not a read of the whole file.
  std::size_t taken = 0;
  unsigned char pair[2];
  std::size_t have = 0;
  while (FillBuffer()) {
    pair[have++] = buffer_[pos_++];
    if (have < unitBytes) continue;
    have = 0;
    any = true;
    taken += unitBytes;
    const unsigned unit = unitBytes == 1                   ? pair[0]
                          : encoding_ == Encoding::Utf16Le ? pair[0] | (pair[1] << 8)
                                                           : (pair[0] << 8) | pair[1];
    if (unit == '\n') {
      segmentEndsLine_ = true;
      break;
    }
    if (unit == 0) nul = true;  // the rest of the segment is not seen
    if (!nul) raw_.append(reinterpret_cast<const char*>(pair), unitBytes);
    if (taken >= kSegmentBytes) {
      // Do not end a segment inside a UTF-8 sequence, nor just before the
      // line end (which would make an empty piece of its own).
      unsigned char b;
      while (unitBytes == 1 && PeekByte(b) && (b & 0xC0) == 0x80 && taken < kSegmentBytes + 3) {
        if (!nul) raw_.push_back(static_cast<char>(b));
        ++pos_;
        ++taken;
      }
      if (unitBytes == 1 && PeekByte(b) && b == '\n') {
        ++pos_;
        segmentEndsLine_ = true;
      }
      break;
    }
  }
  if (!any) return false;
  segmentHidNul_ = nul;

  if (encoding_ == Encoding::Utf8) {
    segment_ = text::DecodeLine(raw_);
  } else {
    for (std::size_t i = 0; i + 1 < raw_.size(); i += 2) {
      const auto lo = static_cast<unsigned char>(raw_[i]), hi = static_cast<unsigned char>(raw_[i + 1]);
      segment_.push_back(static_cast<char16_t>(encoding_ == Encoding::Utf16Le ? lo | (hi << 8) : (lo << 8) | hi));
    }
  }
  if (segmentEndsLine_ && !segment_.empty() && segment_.back() == u'\r') segment_.pop_back();
  return true;
}

bool LineSource::Next(std::u16string& piece) {
  if (fd_ < 0) {
    atEnd_ = true;
    return false;
  }
  if (!segmentPending_) {
    if (!ReadSegment()) {
      atEnd_ = true;
      return false;
    }
    segmentPending_ = true;
    handed_ = 0;
  }
  const std::u16string_view rest = std::u16string_view(segment_).substr(handed_);
  const std::size_t n = text::FittingLength(rest, LinePieceChars);
  piece.assign(rest.substr(0, n));
  const bool startsLine = pieceStartsLine_;
  handed_ += n;
  pieceEndsLine_ = false;
  if (handed_ >= segment_.size()) {
    segmentPending_ = false;
    unsigned char b;
    if (!segmentEndsLine_ && !PeekByte(b)) atEnd_ = true;
    pieceEndsLine_ = segmentEndsLine_ || atEnd_;
  }
  pieceIsWholeLine_ = startsLine && pieceEndsLine_ && !segmentHidNul_;
  pieceStartsLine_ = pieceEndsLine_;
  return true;
}

}  // namespace korvane::catalogue
