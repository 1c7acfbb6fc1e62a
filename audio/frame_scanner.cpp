#include "audio/frame_scanner.h"

#include <algorithm>

#include "audio/mpeg_header.h"

namespace korvane::audio {

bool FindFrameHeader(AudioFile& file, std::uint32_t& header, std::int64_t skip) {
  if (skip > 0) file.Move(skip);
  // Each byte is shifted into one word as it comes out of the buffer; after
  // the byte at position p + 3 the word is the candidate at p. A candidate
  // that straddles a refill of the buffer thus needs no special case, and as
  // the word starts at zero it cannot pass the sync test before four bytes.
  constexpr std::size_t kBytesExamined = kSyncSearchPositions + 3;
  std::uint32_t word = 0;
  std::size_t consumed = 0;
  while (consumed < kBytesExamined) {
    const auto bytes = file.Peek();
    if (bytes.empty()) return false;  // the end of the file, before the candidate was whole
    const std::size_t take = std::min(bytes.size(), kBytesExamined - consumed);
    for (std::size_t i = 0; i < take; ++i) {
      word = (word << 8) | bytes[i];
      if (HasFrameSync(word)) {
        file.Seek(file.Position() + i + 1);
        header = word;
        return true;
      }
    }
    consumed += take;
    file.Seek(file.Position() + take);
  }
  return false;
}

}  // namespace korvane::audio
