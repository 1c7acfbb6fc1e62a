// How long the sync search takes over its whole window of 10001 positions:
// every file without a frame near its start (a text file named .mp3, a tag
// the inspection does not skip) costs one such search.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/audio_file.h"
#include "audio/frame_scanner.h"
#include "text/unicode.h"

namespace {

using namespace korvane::audio;

// Writes `bytes` to a new temporary file and returns its path.
std::u16string WriteTempFile(const std::vector<std::uint8_t>& bytes) {
  std::string pattern = "/tmp/korvane-scan-bench-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  ::close(fd);
  return korvane::text::U16(pattern);
}

// Opens the file of `bytes` and searches from its start once per iteration;
// `found` says what every search must give.
void SearchFromStart(benchmark::State& state, const std::vector<std::uint8_t>& bytes, bool found) {
  const std::u16string path = WriteTempFile(bytes);
  AudioFile file;
  if (!file.Open(path)) std::abort();
  std::uint32_t header = 0;
  for (auto _ : state) {
    file.Seek(0);
    if (FindFrameHeader(file, header, 0) != found) std::abort();
    benchmark::DoNotOptimize(header);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSyncSearchPositions));
  file.Close();
  ::unlink(korvane::text::U8(path).c_str());
}

// `zeros` zero bytes, then an MPEG-1 Layer III header.
std::vector<std::uint8_t> ZerosThenHeader(std::size_t zeros) {
  std::vector<std::uint8_t> bytes(zeros, 0);
  bytes.insert(bytes.end(), {0xFF, 0xFB, 0x90, 0x64});
  return bytes;
}

// 10001 zero bytes, the header just past the window: every position of the
// window is examined and refused.
void BM_FindFrameHeader_WindowRefused(benchmark::State& state) {
  SearchFromStart(state, ZerosThenHeader(kSyncSearchPositions), false);
}
BENCHMARK(BM_FindFrameHeader_WindowRefused);

// 10000 zero bytes: the header sits at the last position of the window.
void BM_FindFrameHeader_HeaderAtWindowEnd(benchmark::State& state) {
  SearchFromStart(state, ZerosThenHeader(kSyncSearchPositions - 1), true);
}
BENCHMARK(BM_FindFrameHeader_HeaderAtWindowEnd);

}  // namespace
