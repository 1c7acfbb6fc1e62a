// The mean bitrate of a file without a frame count, from stretches of its
// frames spread over the file: the bitrate of a variable-bitrate file
// changes with the music, so neither its first frame nor its first second
// speaks for the whole (a quiet start is coded at the lowest rates).
#pragma once

#include <cstdint>

#include "audio/audio_file.h"
#include "audio/mpeg_header.h"

namespace korvane::audio {

// Stretches sampled, one in the middle of each equal part of the file from
// the first frame on, and the bytes of each. The start is no better a sample
// than any other part: a quiet intro, which is coded at the lowest rates,
// would weigh as much as an eighth of the file.
inline constexpr std::uint64_t kSampledStretches = 8;
inline constexpr std::uint64_t kStretchBytes = 16 * 1024;

// The mean bitrate in kbit/s of the sampled frames of the stream whose
// first frame has the header `first` at `frameStart`: frames of its
// version, layer and sampling frequency with a bitrate, whose headers start
// in a stretch and that the next frame's header follows directly (so that
// bytes in a frame's data that happen to look like a header are not
// taken). Every frame of a stream lasts as long as the others, so this mean
// over frames is the mean over time. 0 when no frame was sampled. Moves the
// file position.
double SampledMeanBitrate(AudioFile& file, std::uint64_t frameStart, const FrameHeader& first);

}  // namespace korvane::audio
