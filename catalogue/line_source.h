// Reads a playlist file as pieces of lines, the way the reader consumes it.
//
// Bytes: UTF-8 (a leading byte order mark skipped), UTF-16 LE or BE when a
// byte order mark says so; a UTF-8 line that is not valid UTF-8 is read as
// Windows-1252. A "\r" before "\n" is dropped. A piece is at most
// LinePieceChars units of one line (never half a surrogate pair); the rest of
// a longer line comes as further pieces. A NUL hides what follows it, as the
// wide-string functions of the original reader saw it, up to the end of its
// segment (below).
//
// Memory and work stay bounded whatever the file holds: a line is decoded in
// segments of at most kSegmentBytes of the file, NULs included, so a line of
// a gigabyte of zeros is not read to its end before its first piece.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace korvane::catalogue {

class LineSource {
 public:
  LineSource() = default;
  ~LineSource();
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;

  // Opens a regular file (never blocks on a FIFO or device); false otherwise.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // The next piece into `piece`; false, leaving `piece` as it was, when the
  // file has nothing more.
  bool Next(std::u16string& piece);

  // True once a read has met the end of the file: after the last piece when
  // the file does not end with a line end, else after the read that found
  // nothing more.
  bool AtEnd() const { return atEnd_; }

  // Whether the last piece is the last of its line (the rest of the line is
  // not to come as further pieces), and whether it is its whole line, with
  // nothing cut off before or after it nor hidden by a NUL.
  bool PieceEndsLine() const { return pieceEndsLine_; }
  bool PieceIsWholeLine() const { return pieceIsWholeLine_; }

  static constexpr std::size_t kSegmentBytes = 64 * 1024;

 private:
  enum class Encoding { Utf8, Utf16Le, Utf16Be };

  bool FillBuffer();
  bool PeekByte(unsigned char& b);
  bool ReadSegment();
  void DetectEncoding();

  int fd_ = -1;
  Encoding encoding_ = Encoding::Utf8;
  std::array<unsigned char, 16 * 1024> buffer_{};
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool fileDone_ = false;
  bool atEnd_ = false;

  std::string raw_;         // bytes of the segment being decoded
  std::u16string segment_;  // decoded segment, handed out in pieces
  std::size_t handed_ = 0;  // units of segment_ already handed out
  bool segmentEndsLine_ = false;
  bool segmentHidNul_ = false;
  bool segmentPending_ = false;
  bool pieceStartsLine_ = true;
  bool pieceEndsLine_ = false;
  bool pieceIsWholeLine_ = false;
};

}  // namespace korvane::catalogue
