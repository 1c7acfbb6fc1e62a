// The MP3 reader as the album loader's estimator of missing durations.
#pragma once

#include <cstdint>
#include <string_view>

#include "audio/mp3_reader.h"
#include "catalogue/album_loader.h"

namespace korvane::audio {

class Mp3DurationEstimator final : public catalogue::DurationEstimator {
 public:
  // Each estimate replaces the reader's last result.
  explicit Mp3DurationEstimator(Mp3Reader& reader) : reader_(reader) {}

  bool Estimate(std::u16string_view path, std::uint32_t& seconds) override {
    if (!reader_.EstimateDuration(path)) return false;
    seconds = reader_.GetDuration();
    return true;
  }

 private:
  Mp3Reader& reader_;
};

}  // namespace korvane::audio
