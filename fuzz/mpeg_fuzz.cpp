// Any bytes as an MPEG file: the buffered sync search must give exactly the
// results of the byte-by-byte one, call after call, whatever the skips.
#include <cstdint>

#include "audio/audio_file.h"
#include "audio/frame_scanner.h"
#include "fuzz/fuzz_file.h"
#include "tests/support/byte_by_byte_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using korvane::audio::AudioFile;
  static AudioFile buffered, reference;
  const auto& path = korvane::fuzz::WriteInputFile(data, size);
  if (!buffered.Open(path) || !reference.Open(path)) __builtin_trap();
  // The skips come from the input too: each call takes the next byte as a
  // signed step, scaled so that some steps cross a buffer refill.
  std::size_t next = 0;
  for (int call = 0; call < 64; ++call) {
    const std::int64_t step = size == 0 ? 0 : static_cast<std::int8_t>(data[next++ % size]);
    const std::int64_t skip = step * ((call % 4) * 300 + 1);
    std::uint32_t h1 = 0, h2 = 0;
    const bool found = korvane::audio::FindFrameHeader(buffered, h1, skip);
    if (found != korvane::testing::FindFrameHeaderByteByByte(reference, h2, skip)) __builtin_trap();
    if (!found) break;
    if (h1 != h2 || buffered.Position() != reference.Position()) __builtin_trap();
  }
  buffered.Close();
  reference.Close();
  return 0;
}
