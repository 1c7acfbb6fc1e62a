// A refresh of a full card: every playlist read again, half the titles
// estimated from their MP3 files, the tree built and the status line
// written. Every command that changes an album pays this once.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "audio/duration_estimator.h"
#include "catalogue/playlist_writer.h"
#include "catalogue/refresh.h"
#include "platform/free_space.h"
#include "resources/control_ids.h"
#include "resources/texts.h"
#include "tests/core/temp_dir.h"
#include "tests/support/mpeg_bytes.h"
#include "text/unicode.h"
#include "ui/static_text.h"

namespace {

using namespace korvane;
using namespace korvane::catalogue;

// 30 albums of 16 or 17 titles, 500 in all; every other title has no
// duration and points at a 2-second MP3 file (MPEG-1 Layer III, 128 kbit/s).
std::u16string MakeFullCard(const std::string& root) {
  const std::string silence = testing::Frames(0xFFFB9064, 417, 80);
  auto scratch = std::make_unique<Catalogue>();
  TrackRecord& track = scratch->Tracks[0];
  scratch->TrackCount = 1;
  int title = 0;
  for (int album = 0; album < MaxAlbums; ++album) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "Korvane %02d", album + 1);
    std::filesystem::create_directory(root + "/" + folder);
    PlaylistWriter writer(*scratch);
    writer.CreatePlaylist(text::U16(root + "/" + folder + ".asx"));
    writer.WriteHeaderWithFolder(text::U16(folder), false, text::U16(folder));
    const int titles = MaxTracks / MaxAlbums + (album < MaxTracks % MaxAlbums ? 1 : 0);
    for (int i = 0; i < titles; ++i, ++title) {
      const std::string file = root + "/" + folder + "/" + std::to_string(i + 1) + " Title.mp3";
      std::ofstream(file, std::ios::binary) << silence;
      track.Href.Assign(text::U16(file));
      track.Title.Assign(u"A title of some length");
      track.Author.Assign(u"An artist");
      track.Duration = title % 2 == 0 ? 0 : 180 + static_cast<std::uint32_t>(title);
      writer.WriteTrackEntry(0);
    }
    writer.WriteFooter();
    writer.ClosePlaylist();
  }
  return text::U16(root);
}

const std::u16string& FullCard() {
  static const testing::TempDir folder;
  static const std::u16string root = MakeFullCard(folder.Path().string());
  return root;
}

namespace id = korvane::resources::control::main_window;

// The objects a main window holds for its refreshes.
struct Window {
  std::unique_ptr<Catalogue> catalogue = std::make_unique<Catalogue>();
  resources::Texts texts;
  audio::Mp3Reader mp3{texts};
  audio::Mp3DurationEstimator estimator{mp3};
  LoadContext load{*catalogue, estimator, u"My Selection"};
  ui::TreeView view{id::kTree};
  CatalogueTree tree{*catalogue, view};
  ui::StaticText count{id::kCount, ui::Align::Left}, duration{id::kDuration, ui::Align::Left},
      freeSpace{id::kFreeSpace, ui::Align::Left};
  bool lowSpace = false;
  RefreshContext context{tree,
                         {count, duration, freeSpace},
                         load,
                         FullCard(),
                         [](std::u16string_view path) { return platform::FreeBytes(text::Utf16ToFileName(path)); },
                         [] {},
                         lowSpace};
  Window() { tree.InitCatalogueTree(); }
};

void BM_RefreshFullCard(benchmark::State& state) {
  Window window;
  for (auto _ : state) benchmark::DoNotOptimize(RefreshCatalogue(window.context, false));
  state.counters["albums"] = window.catalogue->AlbumCount;
  state.counters["titles"] = window.catalogue->TrackCount;
  state.counters["items"] = static_cast<double>(window.view.Count());
  state.SetItemsProcessed(state.iterations() * window.catalogue->TrackCount);
}
BENCHMARK(BM_RefreshFullCard)->Unit(benchmark::kMillisecond);

// The heap in use across two runs of 1000 refreshes after a first one: it
// must not grow with the number of refreshes (the tables are fixed; the
// tree's items are made anew every time). The first run may still settle a
// few buffers that reach their largest size only after the first refresh.
void BM_ThousandRefreshesHeap(benchmark::State& state) {
  Window window;
  RefreshCatalogue(window.context, false);
  double growth[2] = {};
  // Measured inside the loop, so that the benchmark's own bookkeeping at
  // its start and end does not count.
  for (auto _ : state) {
    for (double& g : growth) {
      const auto before = ::mallinfo2().uordblks;
      for (int i = 0; i < 1000; ++i) RefreshCatalogue(window.context, false);
      g = static_cast<double>(::mallinfo2().uordblks) - static_cast<double>(before);
    }
  }
  state.counters["heap_in_use_B"] = static_cast<double>(::mallinfo2().uordblks);
  state.counters["growth_first_1000_B"] = growth[0];
  state.counters["growth_next_1000_B"] = growth[1];
}
BENCHMARK(BM_ThousandRefreshesHeap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
