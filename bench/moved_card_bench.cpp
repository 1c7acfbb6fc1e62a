// What finding the titles of a card that moved costs: 20 000 titles in
// 1000 album folders, named under a mount point that is gone, against one
// stat of each title where the card is (what a card that did not move
// costs at least). The move found for the first title serves the others,
// so the two should stay close.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/moved_paths.h"
#include "tests/core/temp_dir.h"
#include "text/unicode.h"

namespace {

constexpr int kFolders = 1000;
constexpr int kTitlesPerFolder = 20;

struct MovedCard {
  MovedCard() {
    for (int f = 0; f < kFolders; ++f) {
      const std::string folder = "Album " + std::to_string(f);
      std::filesystem::create_directories(card / folder);
      for (int t = 0; t < kTitlesPerFolder; ++t) {
        const std::string title = folder + "/" + std::to_string(t) + " Title.mp3";
        korvane::testing::WriteFile(card / title, "");
        oldHrefs.push_back(korvane::text::U16("/media/ann/KORVANE-BENCH-GONE/" + title));
        paths.push_back((card / title).string());
      }
    }
  }
  korvane::testing::TempDir dir;
  std::filesystem::path card = dir / "card";
  std::vector<std::u16string> oldHrefs;
  std::vector<std::string> paths;
};

const MovedCard& Card() {
  static const MovedCard card;
  return card;
}

void BM_FindMovedTitles(benchmark::State& state) {
  const MovedCard& card = Card();
  for (auto _ : state) {
    korvane::catalogue::MovedPaths moved(korvane::text::U16(card.card.string()));
    for (const auto& href : card.oldHrefs) benchmark::DoNotOptimize(moved.Find(href));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(card.oldHrefs.size()));
}
BENCHMARK(BM_FindMovedTitles)->Unit(benchmark::kMillisecond);

void BM_StatTitles(benchmark::State& state) {
  const MovedCard& card = Card();
  for (auto _ : state) {
    for (const auto& path : card.paths) {
      struct stat st {};
      benchmark::DoNotOptimize(::stat(path.c_str(), &st));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(card.paths.size()));
}
BENCHMARK(BM_StatTitles)->Unit(benchmark::kMillisecond);

}  // namespace
