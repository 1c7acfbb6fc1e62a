/*
 * Takes the card away before a rewrite, in the middle of a generation and before a refresh, then
 * checks what is reported and what is left on disk. The card is a plain folder inside the
 * fixture's temporary folder, so it is removed by renaming or deleting it. Table rewrites run in
 * forked children, while generation and refresh run in the test's own process. Snapshots cover the
 * whole temporary folder, so a file made outside the card shows up too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "catalogue/refresh.h"
#include "core/fault_card.h"
#include "platform/free_space.h"
#include "resources/control_ids.h"
#include "ui/static_text.h"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;

TEST(CardRemoved, RewritesAfterLoadingFailWithoutMakingTheCardAgain) {
  FaultCard card;
  const FileTree before = card.Files();
  const fs::path away = card.dir / "away";
  fs::rename(card.card, away);
  for (const auto& rewrite : kRewrites) {
    if (!rewrite.onCard) continue;
    SCOPED_TRACE(rewrite.what);
    const int status = RunInChild([&] { return rewrite.run(card) ? 1 : 0; });
    // The child exits with 0 for a reported failure and 1 for reported success, so "sort" must
    // give 0 and "rename an album", which stays silent, 1. A child killed by a signal matches
    // neither.
    EXPECT_TRUE(ExitedWith(status, rewrite.toldWhenCardGone ? 0 : 1));
    EXPECT_FALSE(fs::exists(card.card));
  }
  // Snapshot keys are relative paths, so the folder needs its old name back: "away/Rock.asx" would
  // not match "card/Rock.asx".
  fs::rename(away, card.card);
  int leftovers = 0;
  EXPECT_EQ(Differences(card.Files(&leftovers), before), "");
  EXPECT_EQ(leftovers, 0);
}

// Does `step` once, when generation has accepted its first file.
class AfterTheFirstTitle final : public playlists::ProgressSink {
 public:
  explicit AfterTheFirstTitle(std::function<void()> step) : step_(std::move(step)) {}
  void Accepted(std::u16string_view) override {
    // The exchange empties step_ before the step runs, so later calls find nothing to do.
    if (step_) std::exchange(step_, nullptr)();
  }

 private:
  std::function<void()> step_;
};

int Generate(FaultCard& card, playlists::ProgressSink& sink) {
  return playlists::GenerateAlbumPlaylist(card.app->mp3, card.app->asf, u"Jazz", card.Root() + u"/Jazz.asx",
                                          card.Root() + u"/Jazz", &sink, true, u"Jazz");
}

TEST(CardRemoved, SourceFolderGoneDuringGenerationGivesTheTitlesFoundSoFar) {
  FaultCard card;
  AfterTheFirstTitle removeSource([&] { fs::remove_all(card.card / "Jazz"); });
  // Jazz holds six files; the folder goes once the first is accepted, which leaves one title.
  ASSERT_EQ(Generate(card, removeSource), 1);
  catalogue::Catalogue back;
  catalogue::PlaylistReader reader(back);
  catalogue::NoDurationEstimates none;
  EXPECT_GE(catalogue::LoadAlbumFile({back, none, {}}, reader, card.Root() + u"/Jazz.asx"), 0);
  EXPECT_EQ(back.TrackCount, 1);
}

// A card pulled out takes its folders with it: the playlist cannot go into
// place, and nothing of it is made anywhere else. (A folder that is only
// moved keeps the replacement, which was made in it.)
TEST(CardRemoved, CardGoneDuringGenerationFailsAndLeavesNothingBehind) {
  FaultCard card;
  const FileTree before = card.Files();
  AfterTheFirstTitle removeCard([&] { fs::remove_all(card.card); });
  EXPECT_EQ(Generate(card, removeCard), -1);
  EXPECT_FALSE(fs::exists(card.card));
  int leftovers = 0;
  const FileTree after = card.Files(&leftovers);
  EXPECT_EQ(leftovers, 0);
  // Checked one way only, since the card's own files are rightly absent from the second snapshot.
  for (const auto& [path, bytes] : after) EXPECT_TRUE(before.contains(path)) << path;
}

TEST(CardRemoved, RefreshWithTheCardGoneShowsNoAlbumAndMakesNothing) {
  FaultCard card;
  // Without albums at the start, the zeros below would prove nothing.
  ASSERT_GT(card.app->catalogue->AlbumCount, 0);
  fs::remove_all(card.card);
  catalogue::NoDurationEstimates none;
  const std::u16string mySelection = card.app->texts.LoadText(40035);
  const catalogue::LoadContext load{*card.app->catalogue, none, mySelection};
  ui::StaticText count{resources::control::main_window::kCount, ui::Align::Left},
      duration{resources::control::main_window::kDuration, ui::Align::Left},
      freeSpace{resources::control::main_window::kFreeSpace, ui::Align::Left};
  bool lowSpace = false;
  const std::u16string root = card.Root();
  const catalogue::RefreshContext refresh{
      card.tree,
      {count, duration, freeSpace},
      load,
      root,
      [](std::u16string_view path) { return platform::FreeBytes(text::Utf16ToFileName(path)); },
      [] {},
      lowSpace};
  EXPECT_EQ(catalogue::RefreshCatalogue(refresh, false), 0);
  EXPECT_EQ(card.app->catalogue->TrackCount, 0);
  EXPECT_EQ(count.Text(), u"0");
  EXPECT_FALSE(fs::exists(card.card));
}

}  // namespace
}  // namespace korvane::testing
