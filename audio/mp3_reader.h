// What an MP3 file says about itself: its duration from its MPEG audio
// frames, its title, artist and album from its ID3v1 tag, and a title or an
// artist that tag lacks from the ID3v2 tag at its start. One reader holds
// the result of its last inspection; every inspection clears it first.
//
// Every inspection looks for the first frame after the leading ID3v2 tags
// (they are stepped over, never scanned: their pictures hold bytes that look
// like frame headers), and the extrapolations do not count them as audio.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "audio/audio_file.h"
#include "catalogue/catalogue.h"
#include "text/fixed_text.h"

namespace korvane::resources {
class Texts;
}

namespace korvane::audio {

// Flags bit set once an inspection has computed a duration.
inline constexpr std::uint32_t kDurationComputed = 2;

class Mp3Reader {
 public:
  // Fallback titles and artists come from `texts`, in its language.
  explicit Mp3Reader(resources::Texts& texts);
  virtual ~Mp3Reader() = default;

  void Clear();

  // Walks every frame and reads the tag; true when the duration is above 0.
  bool InspectPrecise(std::u16string_view path, std::uint32_t trackNumber);
  // Takes the frame count of a Xing, Info or VBRI header in the first frame,
  // or else extrapolates from the file size at the mean bitrate of frames
  // sampled over the file; reads the tag; returns IsValid().
  bool InspectFast(std::u16string_view path, std::uint32_t trackNumber);
  // InspectFast without the tag.
  bool EstimateDuration(std::u16string_view path);

  // A duration of 1 to 10800 seconds from a known MPEG version.
  bool IsValid() const;
  std::uint32_t GetDuration(catalogue::DurationText* displayText = nullptr) const;

  std::uint32_t Flags = 0;
  text::FixedText<31> Author;
  text::FixedText<31> Title;
  text::FixedText<31> Album;
  std::uint32_t FrameCount = 0;
  std::uint32_t DurationSeconds = 0;
  std::int32_t VersionCode = 0;  // 3 MPEG-1, 2 MPEG-2, 1 MPEG-2.5, 0 reserved or unknown
  std::int32_t Layer = 0;        // 1, 2, 3; 0 reserved or unknown
  std::uint32_t ProtectionBit = 0;
  std::uint32_t AverageBitrate = 0;  // kbit/s
  std::int32_t SampleRate = 0;       // Hz
  std::uint32_t ChannelMode = 0;
  std::uint32_t Emphasis = 0;
  std::uint32_t CopyrightBit = 0;
  std::uint32_t OriginalBit = 0;

 private:
  // The fast inspection with `tagTrackNumber`, the estimate without.
  bool Extrapolate(std::u16string_view path, std::optional<std::uint32_t> tagTrackNumber);
  void WalkFrames();
  void ExtrapolateFromFirstFrame(std::uint64_t tagsV2Length);
  void ReadTagTexts();
  void ApplyFallbacks(std::uint32_t trackNumber);

  resources::Texts& texts_;
  // Each inspection opens its file here and closes it before returning; the
  // read buffer lives as long as the reader.
  AudioFile file_;
};

}  // namespace korvane::audio
