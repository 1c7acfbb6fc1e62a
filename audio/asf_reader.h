// What a WMA file says about itself, from the objects of its ASF header:
// maximum bitrate, audio format, title and author; the duration follows from
// the file size and the maximum bitrate. No audio data is read.
#pragma once

#include <cstdint>

#include "text/fixed_text.h"

namespace korvane::resources {
class Texts;
}

namespace korvane::audio {

class AsfReader {
 public:
  explicit AsfReader(resources::Texts& texts);
  virtual ~AsfReader() = default;

  void Clear();

  // True when the header was read and its values are plausible for audio.
  bool Inspect(std::u16string_view path, std::uint32_t trackNumber);

  std::uint16_t Channels = 0;
  std::int32_t Valid = 0;
  std::uint32_t FileSize = 0;  // low 32 bits
  std::uint32_t SampleRate = 0;
  std::uint32_t DurationSeconds = 0;
  std::uint32_t AverageBitrate = 0;  // kbit/s
  text::FixedText<30> Title;
  text::FixedText<30> Author;

 private:
  resources::Texts& texts_;
};

}  // namespace korvane::audio
