// How long the closest fill to a duration takes from the random selection
// dialog's Generate to the playlist written: the whole source drawn, the
// exact search over whole seconds, the playlist written. Measured on 500
// titles towards 99 hours, once where the titles can hit the target and
// once where they cannot (every duration a multiple of 7 seconds, the
// target not), so that no title ends the search early; then the search
// alone at the largest sources and targets it bounds.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "catalogue/album_loader.h"
#include "catalogue/playlist_writer.h"
#include "playlists/closest_fill.h"
#include "playlists/selection.h"
#include "resources/texts.h"
#include "tests/core/temp_dir.h"
#include "text/unicode.h"

namespace {

using namespace korvane;

constexpr int kTitles = 500;
constexpr std::int32_t kTarget = 99 * 3600;

// One album of kTitles titles of 10 to 25 minutes (146 hours in all), each
// a multiple of `step` seconds, loaded into `cat` from `root`.
void LoadAlbum(catalogue::Catalogue& cat, const std::string& root, std::uint32_t step) {
  const std::u16string path = text::U16(root + "/album.asx");
  catalogue::PlaylistWriter writer(cat);
  writer.CreatePlaylist(path);
  writer.WriteHeaderWithFolder(u"Long album", false, std::nullopt);
  for (std::uint32_t i = 0; i < kTitles; ++i) {
    const std::uint32_t seconds = (600 + i * 7919 % 900) / step * step;
    writer.WriteInspectedEntry(text::U16(root + "/" + std::to_string(i) + ".mp3"), u"A title", u"An artist", seconds);
  }
  writer.WriteFooter();
  writer.ClosePlaylist();
  catalogue::NoDurationEstimates asWritten;
  catalogue::PlaylistReader reader(cat);
  catalogue::LoadAlbumFile({cat, asWritten, {}}, reader, path);
}

void BM_MakeRandomClosest(benchmark::State& state) {
  const testing::TempDir card;
  auto cat = std::make_unique<catalogue::Catalogue>();
  LoadAlbum(*cat, card.Path().string(), static_cast<std::uint32_t>(state.range(0)));
  resources::Texts texts;
  playlists::TrackIndexList list;
  playlists::SystemRandom random(1);
  const playlists::SelectionContext context{*cat, nullptr, texts, list, random};
  const std::u16string path = playlists::SelectionPlaylistPath(text::U16(card.Path().string()), texts);
  for (auto _ : state) {
    if (playlists::MakeRandomClosest(context, path, kTarget, playlists::AllAlbums) != 1)
      state.SkipWithError("not written");
  }
  state.SetItemsProcessed(state.iterations() * kTitles);
}
// 1: the target can be hit; 7: it cannot.
BENCHMARK(BM_MakeRandomClosest)->ArgName("step")->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond);

// The search alone over `titles` durations towards `hours`, every duration
// a multiple of 7 seconds and no target one: the exact table at its largest
// (500 titles of 70 to 80 minutes towards 582 hours), then the largest
// source (of 7 seconds to 10 minutes) past it and beyond its total.
void BM_ClosestFillAtItsBounds(benchmark::State& state) {
  std::mt19937 engine(1);
  const std::int64_t shortest = state.range(0) == kTitles ? 4200 : 7;
  std::vector<std::int64_t> durations(static_cast<std::size_t>(state.range(0)));
  for (auto& d : durations) d = shortest + std::uniform_int_distribution<std::int64_t>(0, 85)(engine) * 7;
  const auto target = static_cast<std::int32_t>(state.range(1) * 3600);
  for (auto _ : state) benchmark::DoNotOptimize(playlists::ClosestFill(durations, target));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClosestFillAtItsBounds)
    ->ArgNames({"titles", "hours"})
    ->Args({kTitles, 582})
    ->Args({65535, 1000})
    ->Args({65535, 9999})
    ->Unit(benchmark::kMillisecond);

}  // namespace
