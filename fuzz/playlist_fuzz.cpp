// Any bytes as a playlist file: the reader must neither crash nor overflow
// a table or a field.
#include <cstdint>
#include <memory>

#include "catalogue/album_loader.h"
#include "fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane::catalogue;
  static const auto cat = std::make_unique<Catalogue>();
  const auto& path = korvane::fuzz::WriteInputFile(data, size);
  ResetCatalogue(*cat);
  PlaylistReader reader(*cat, u"/media/card");
  NoDurationEstimates asWritten;
  LoadAlbumFile({*cat, asWritten, u"My Selection"}, reader, path);
  if (cat->AlbumCount > 1 || cat->TrackCount > MaxTracks) __builtin_trap();
  return 0;
}
