#include "audio/sampled_bitrate.h"

#include <algorithm>

#include "audio/frame_scanner.h"

namespace korvane::audio {
namespace {

struct Sample {
  std::uint64_t kbpsSum = 0;
  std::uint64_t frames = 0;
};

// Adds the frames whose headers start in [from, to) to `sample`; returns
// where the walk stopped: the first header at or past `to`, or the end of
// the file when the search found none.
std::uint64_t SampleStretch(AudioFile& file, const FrameHeader& first, std::uint64_t from, std::uint64_t to,
                            Sample& sample) {
  const std::int32_t rate = LookupSampleRate(first.versionCode, first.sampleRateIndex);
  std::uint32_t word = 0;
  file.Seek(from);
  if (!FindFrameHeader(file, word, 0)) return file.Size();
  std::uint64_t at = file.Position() - 4;
  while (at < to) {
    const FrameHeader header = DecodeFrameHeader(word);
    const bool ofStream = header.versionCode == first.versionCode && header.layer == first.layer &&
                          header.sampleRateIndex == first.sampleRateIndex;
    const std::int32_t bitrate = ofStream ? LookupBitrate(first.versionCode, first.layer, header.bitrateIndex) : 0;
    // A header of another stream or without a bitrate has no length: the
    // search resumes right after it.
    const std::int64_t length =
        bitrate > 0 ? FrameLength(first.versionCode, first.layer, bitrate, rate, header.paddingBit) : 0;
    if (!FindFrameHeader(file, word, length - 4)) return file.Size();
    const std::uint64_t next = file.Position() - 4;
    if (bitrate > 0 && next == at + static_cast<std::uint64_t>(length)) {
      sample.kbpsSum += static_cast<std::uint32_t>(bitrate);
      ++sample.frames;
    }
    at = next;
  }
  return at;
}

}  // namespace

double SampledMeanBitrate(AudioFile& file, std::uint64_t frameStart, const FrameHeader& first) {
  if (LookupSampleRate(first.versionCode, first.sampleRateIndex) == 0 || frameStart >= file.Size()) return 0.0;
  const std::uint64_t part = (file.Size() - frameStart) / kSampledStretches;
  Sample sample;
  // Where the last stretch's walk stopped: in a short file the stretches
  // meet, and no frame is taken twice.
  std::uint64_t reached = frameStart;
  for (std::uint64_t i = 0; i < kSampledStretches && reached < file.Size(); ++i) {
    const std::uint64_t from = std::max(frameStart + part * i + part / 2, reached);
    reached = SampleStretch(file, first, from, from + kStretchBytes, sample);
  }
  return sample.frames == 0 ? 0.0 : static_cast<double>(sample.kbpsSum) / static_cast<double>(sample.frames);
}

}  // namespace korvane::audio
