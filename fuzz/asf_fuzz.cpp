// Any bytes as a WMA file: the reader must neither crash nor hang, read
// nothing beyond the file, keep its texts within their fields, and report a
// result that its fields agree with.
#include <cstddef>
#include <cstdint>

#include "audio/asf_header.h"
#include "audio/asf_reader.h"
#include "fuzz/fuzz_file.h"
#include "resources/texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane::audio;
  static korvane::resources::Texts texts;
  static AsfReader reader(texts);
  const auto& path = korvane::fuzz::WriteInputFile(data, size);

  AsfSummary summary;
  const bool walked = WalkHeader(path, summary);
  if (summary.FileSize != size || summary.Title.Size() > kMaxFieldChars || summary.Author.Size() > kMaxFieldChars)
    __builtin_trap();

  const bool valid = reader.Inspect(path, 7);
  if (valid != (walked && IsPlausible(summary)) || reader.Valid != (valid ? 1 : 0)) __builtin_trap();
  if (reader.Title.Size() > 29 || reader.Author.Size() > 29) __builtin_trap();
  if (!valid) {
    if (reader.FileSize != 0 || reader.Channels != 0 || reader.SampleRate != 0 || reader.DurationSeconds != 0 ||
        reader.AverageBitrate != 0 || !reader.Title.Empty() || !reader.Author.Empty())
      __builtin_trap();
    return 0;
  }
  if (reader.FileSize != size || reader.Channels < 1 || reader.Channels > 2 || reader.SampleRate < 8000 ||
      reader.SampleRate > 96000 || reader.AverageBitrate >= 320 || reader.DurationSeconds > std::uint64_t{size} * 8)
    __builtin_trap();
  return 0;
}
