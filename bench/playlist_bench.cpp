// How long one album takes to write and to read back: a refresh reads every
// playlist of the card again, so reading is on the path of every change.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "catalogue/album_loader.h"
#include "catalogue/playlist_writer.h"
#include "tests/core/temp_dir.h"
#include "text/unicode.h"

namespace {

using namespace korvane::catalogue;

// The static folder is made on the first call and lasts until the program ends, so both benchmarks
// use the same path.
std::u16string TempPlaylistPath() {
  static const korvane::testing::TempDir folder;
  return korvane::text::U16((folder / "album.asx").string());
}

void WriteAlbum(const Catalogue& cat, const std::u16string& path, int entries) {
  PlaylistWriter writer(cat);
  writer.CreatePlaylist(path);
  writer.WriteHeaderWithFolder(u"Benchmark Album", false, u"Korvane 01");
  // Durations start at 180 and are never zero: 500 entries run from 180 to 679.
  for (int i = 0; i < entries; ++i)
    writer.WriteInspectedEntry(u"/media/card/Korvane 01/" + korvane::text::U16(std::to_string(i)) + u" Title.mp3",
                               u"A title of some length", u"An artist", 180 + static_cast<std::uint32_t>(i));
  writer.WriteFooter();
  writer.ClosePlaylist();
}

void BM_WritePlaylist(benchmark::State& state) {
  auto cat = std::make_unique<Catalogue>();
  const auto path = TempPlaylistPath();
  for (auto _ : state) WriteAlbum(*cat, path, static_cast<int>(state.range(0)));
  // Counts entries, not files, so the rates for 20 and 500 entries can be compared.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WritePlaylist)->Arg(20)->Arg(500);

void BM_ReadPlaylist(benchmark::State& state) {
  auto cat = std::make_unique<Catalogue>();
  const auto path = TempPlaylistPath();
  // Written once, outside the timed loop.
  WriteAlbum(*cat, path, static_cast<int>(state.range(0)));
  PlaylistReader reader(*cat);
  NoDurationEstimates asWritten;
  // The empty selection name matches no album, and without moved paths each href stays as read.
  const LoadContext context{*cat, asWritten, {}};
  for (auto _ : state) {
    // Each load appends an album and its titles; without this the tables would fill, and later
    // passes would time only the counting of left-out entries.
    ResetCatalogue(*cat);
    benchmark::DoNotOptimize(LoadAlbumFile(context, reader, path));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadPlaylist)->Arg(20)->Arg(500);

}  // namespace
