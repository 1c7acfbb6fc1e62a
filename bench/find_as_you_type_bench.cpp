// What one key of finding by typing costs on a card of 1000 albums and
// 20 000 titles: the key compared with every album and title, and the tree
// drawn again, as the main window answers it. A key that nothing matches
// looks at everything; the first key after a refresh also folds every name.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_tree.h"
#include "shell/find_as_you_type.h"
#include "text/unicode.h"
#include "ui/keys.h"
#include "ui/text_grid.h"
#include "ui/tree_view.h"

namespace {

using korvane::text::U16;
namespace catalogue = korvane::catalogue;
namespace ui = korvane::ui;

constexpr int kAlbums = 1000;
constexpr int kTitlesPerAlbum = 20;

// The card's tables filled as loading would, and the tree built from them.
struct LargeCard {
  LargeCard() {
    for (int a = 0; a < kAlbums; ++a) {
      catalogue::AlbumRecord& album = *catalogue::NextAlbumRow(tables);
      album.DisplayName.Assign(U16("Été à Noël " + std::to_string(a)));
      ++tables.AlbumCount;
      for (int t = 0; t < kTitlesPerAlbum; ++t) {
        catalogue::TrackRecord& track = catalogue::BeginTrackRow(tables, a);
        const bool last = a == kAlbums - 1 && t == kTitlesPerAlbum - 1;
        track.Title.Assign(last ? U16("Zéphyr final")
                                : U16("Chanson numéro " + std::to_string(a * kTitlesPerAlbum + t)));
        track.Author.Assign(U16("Hélène Dvořák"));
        track.Duration = 205;
        catalogue::CommitTrackRow(tables);
      }
    }
    tree.SetBounds({0, 0, 80, 23});
    shown.BuildCatalogueTree();
    tree.SelectItem(tree.GetNextItem(ui::kNoItem, ui::TreeRelation::Root));
  }

  // Presses key `text` and draws the tree, as one turn of the main window.
  void Key(char32_t text) {
    benchmark::DoNotOptimize(find.OnKey({ui::vk::None, text, false}));
    tree.Draw(grid, true);
  }

  catalogue::Catalogue tables{{kAlbums, kAlbums* kTitlesPerAlbum}};
  ui::TreeView tree{157};
  catalogue::CatalogueTree shown{tables, tree};
  korvane::shell::FindAsYouType find{shown, [] { return korvane::shell::FindAsYouType::Clock::time_point{}; }};
  ui::TextGrid grid{80, 23};
};

LargeCard& Card() {
  static LargeCard card;
  return card;
}

// A key whose text no album or title holds: every one is compared.
void BM_FindAsYouTypeKey(benchmark::State& state) {
  LargeCard& card = Card();
  for (auto _ : state) {
    card.find.End();
    card.Key(U'q');
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindAsYouTypeKey)->Unit(benchmark::kMillisecond);

// The first key after a refresh: every name folded, then every one compared.
void BM_FindAsYouTypeFirstKey(benchmark::State& state) {
  LargeCard& card = Card();
  for (auto _ : state) {
    card.find.TreeRebuilt();
    card.Key(U'q');
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindAsYouTypeFirstKey)->Unit(benchmark::kMillisecond);

// The last title of the card found, letter by letter from the first album:
// the first key moves the caret across the card and opens the last album.
void BM_FindAsYouTypeTitle(benchmark::State& state) {
  LargeCard& card = Card();
  const std::u16string typed = u"zephyr final";
  for (auto _ : state) {
    card.find.End();
    for (const char16_t c : typed) card.Key(c);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(typed.size()));
}
BENCHMARK(BM_FindAsYouTypeTitle)->Unit(benchmark::kMillisecond);

}  // namespace
