// Any bytes as an MP3 file: the three inspections must neither crash nor
// hang, and leave the reader in a state they can produce.
#include <cstdint>

#include "audio/mp3_reader.h"
#include "fuzz/fuzz_file.h"
#include "resources/texts.h"

namespace {

// Tag texts keep 26 characters, or 26 and "..."; the fallbacks are shorter.
bool TextsFit(const korvane::audio::Mp3Reader& r) {
  return r.Title.Size() <= 29 && r.Author.Size() <= 29 && r.Album.Size() <= 29;
}

bool FlagsAndValidity(const korvane::audio::Mp3Reader& r, bool result) {
  return (r.Flags & ~korvane::audio::kDurationComputed) == 0 && result == r.IsValid();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using korvane::audio::kDurationComputed;
  static korvane::resources::Texts texts;
  static korvane::audio::Mp3Reader reader(texts);
  const auto& path = korvane::fuzz::WriteInputFile(data, size);

  const bool precise = reader.InspectPrecise(path, 7);
  if (!TextsFit(reader) || reader.Author.Empty() || reader.Title.Empty()) __builtin_trap();
  if (precise != (reader.DurationSeconds > 0)) __builtin_trap();
  if ((reader.FrameCount > 0) != (reader.Flags == kDurationComputed)) __builtin_trap();
  if (reader.FrameCount == 0 && (reader.DurationSeconds != 0 || reader.AverageBitrate != 0)) __builtin_trap();
  if (reader.FrameCount > 0 && reader.SampleRate <= 0) __builtin_trap();
  const std::uint32_t frames = reader.FrameCount;
  // No frame is shorter than its four header bytes' worth of search.
  if (frames > size / 4) __builtin_trap();

  const bool fast = reader.InspectFast(path, 7);
  if (!TextsFit(reader) || reader.Author.Empty() || reader.Title.Empty()) __builtin_trap();
  if (!FlagsAndValidity(reader, fast) || reader.Flags != kDurationComputed) __builtin_trap();
  if (reader.FrameCount != 0 || reader.SampleRate != 0 || reader.ProtectionBit != 0) __builtin_trap();
  const std::uint32_t fastSeconds = reader.DurationSeconds;
  const korvane::text::FixedText<31> title = reader.Title;

  const bool estimate = reader.EstimateDuration(path);
  if (!FlagsAndValidity(reader, estimate) || estimate != fast) __builtin_trap();
  if (reader.DurationSeconds != fastSeconds) __builtin_trap();
  if (!reader.Title.Empty() || !reader.Author.Empty() || !reader.Album.Empty()) __builtin_trap();

  // The same file gives the same texts again.
  reader.InspectFast(path, 7);
  if (!(reader.Title == title)) __builtin_trap();
  return 0;
}
