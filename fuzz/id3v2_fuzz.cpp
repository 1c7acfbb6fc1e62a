// Any bytes as the start of an MP3 file's ID3v2 tag: decoding its title and
// artist must neither crash nor hang nor take memory beyond the bytes'
// worth, give texts only for a well-formed header, and give the same texts
// again.
#include <cstdint>
#include <span>

#include "audio/id3.h"
#include "audio/id3v2_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using korvane::audio::kId3v2HeaderBytes;
  const std::span<const std::uint8_t> bytes(data, size);
  korvane::audio::Id3v2Texts texts, again;
  const bool decoded = korvane::audio::DecodeId3v2Texts(bytes, texts);
  const bool header =
      size >= kId3v2HeaderBytes && korvane::audio::Id3v2TagLength(bytes.first<kId3v2HeaderBytes>()) != 0;
  if (decoded != header) __builtin_trap();
  if (!decoded && (!texts.title.Empty() || !texts.artist.Empty())) __builtin_trap();
  korvane::audio::DecodeId3v2Texts(bytes, again);
  if (!(again.title == texts.title) || !(again.artist == texts.artist)) __builtin_trap();
  return 0;
}
