// The title and artist of the ID3v2 tag at the start of an MP3 file, which
// most files tagged today carry instead of an ID3v1 tag: the text frames
// TIT2 and TPE1 (TT2 and TP1 in ID3v2.2) of ID3v2.2, 2.3 and 2.4, in every
// text encoding, unsynchronised or not. TagLib decodes the frames; only
// id3v2_text.cpp includes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "audio/audio_file.h"
#include "audio/id3.h"

namespace korvane::audio {

struct Id3v2Texts {
  TagText title;
  TagText artist;
};

// The most of a tag that is read: title and artist come first in nearly
// every tag, and a larger tag is pictures, or a hostile claim.
inline constexpr std::size_t kId3v2TextReadBytes = 4 * 1024 * 1024;

// Decodes the title and the artist of `tag`, the bytes of a tag from its
// header on: all of it, or its start (the frames wholly inside count). Each
// text is cut to the room of a TagText; a missing one is empty, and so is
// one in a compressed or encrypted frame. False when `tag` does not start
// with a well-formed ID3v2 header.
bool DecodeId3v2Texts(std::span<const std::uint8_t> tag, Id3v2Texts& texts);

// Reads the tag at the very start of `file`, at most its first
// kId3v2TextReadBytes, and decodes it. False when the file does not start
// with a tag. Moves the file position.
bool ReadId3v2Texts(AudioFile& file, Id3v2Texts& texts);

}  // namespace korvane::audio
