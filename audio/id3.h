// ID3 tags of MP3 files: the ID3v2 tag that most files start with, which
// the frame search steps over, and the ID3v1 tag in the last 128 bytes,
// which gives the title, artist and album.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "audio/audio_file.h"
#include "text/fixed_text.h"

namespace korvane::audio {

inline constexpr std::size_t kId3v2HeaderBytes = 10;

// The bytes taken by the ID3v2 tag whose header is `head`: "ID3", two
// version bytes other than FF, a flags byte and a 28-bit size in four bytes
// below 0x80 each; the tag is that size plus the 10 header bytes, plus 10
// footer bytes when flag 0x10 is set. 0 when `head` is not such a header.
std::uint32_t Id3v2TagLength(std::span<const std::uint8_t, kId3v2HeaderBytes> head);

// Positions `file` just after the well-formed ID3v2 tags at its very start,
// each right after the one before (taggers that add a tag in front of the
// old one leave several), or at the start when there is none; returns the
// bytes they take, or 0. A tag that claims more than the file holds leaves
// the position past the end.
std::uint64_t SkipId3v2Tags(AudioFile& file);

inline constexpr std::size_t kId3v1Bytes = 128;
inline constexpr std::size_t kId3v1TextBytes = 30;

// One text of an ID3 tag in UTF-16, in the room of an ID3v1 field: 30 units,
// which 30 bytes never decode to more than.
using TagText = text::FixedText<kId3v1TextBytes + 1>;

struct Id3v1Tag {
  TagText title;
  TagText artist;
  TagText album;
};

// Decodes the last 128 bytes of a file: "TAG", then title, artist and album
// of 30 bytes each (year, comment and genre are not read). False when the
// bytes do not start with "TAG".
//
// A field's text is its bytes up to the first zero byte: UTF-8 when they are
// well-formed UTF-8 holding at least one character of several bytes (ffmpeg
// writes its tags so), else ISO 8859-1. A field filled to its last byte may
// end in part of a character that had no room left (ffmpeg cuts there);
// that part is dropped.
bool DecodeId3v1Tag(std::span<const std::uint8_t, kId3v1Bytes> bytes, Id3v1Tag& tag);

// Reads and decodes the tag at the end of `file`; false when the file is
// shorter than a tag or does not end with one. Moves the file position.
bool ReadId3v1Tag(AudioFile& file, Id3v1Tag& tag);

}  // namespace korvane::audio
