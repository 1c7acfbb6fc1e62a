/*
 * Checks the catalogue's own bookkeeping in memory, without loading a card. Title rows are filled
 * in two steps: BeginTrackRow hands out the next row and CommitTrackRow makes it count. The
 * counters and MySelectionIndex decide which rows are in use, so a reset can leave old contents in
 * the tables. The remaining tests cover the duration texts and the number that ties a tree item to
 * its row.
 */
#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <memory>

namespace korvane::catalogue {
namespace {

// Hours appear from 3600 seconds on: 3845 is 1 hour and 245 seconds, which is 4 minutes and 5
// seconds. The last case is the largest 32-bit value.
TEST(Catalogue, DisplayDurationsUseMinutesAndSecondsMarks) {
  const struct {
    std::uint32_t seconds;
    const char16_t* text;
  } cases[] = {
      {0, u"00'00\""},
      {59, u"00'59\""},
      {60, u"01'00\""},
      {3599, u"59'59\""},
      {3600, u"01h00'00\""},
      {3845, u"01h04'05\""},
      {360000, u"100h00'00\""},  // hours are not limited
      {4294967295u, u"1193046h28'15\""},
  };
  for (const auto& c : cases) {
    DurationText out;
    FormatDisplayDuration(c.seconds, out);
    EXPECT_EQ(out.View(), c.text) << c.seconds;
  }
}

// Rows keep stale contents after a reset, so code has to go by the counters and the index before
// it reads a row.
TEST(Catalogue, ResetEmptiesCountersButLeavesRows) {
  auto cat = std::make_unique<Catalogue>();
  cat->AlbumCount = 3;
  cat->TrackCount = 7;
  cat->MySelectionIndex = 1;
  cat->Albums[1].PlaylistPath.Assign(u"/card/MySelection.asx");
  cat->Albums[1].TreeItem = 42;
  cat->Totals = {2, 300, 9};
  ResetCatalogue(*cat);
  EXPECT_EQ(cat->AlbumCount, 0);
  EXPECT_EQ(cat->TrackCount, 0);
  EXPECT_EQ(cat->MySelectionIndex, -1);
  EXPECT_EQ(GetCheckedCount(*cat), 0);
  EXPECT_EQ(GetCheckedDuration(*cat), 0);
  EXPECT_EQ(GetSingleChecked(*cat), 0u);
  EXPECT_EQ(cat->Albums[1].PlaylistPath, u"/card/MySelection.asx");

  // The path starts filled to show that a failed lookup also empties it.
  PathText path(u"stale");
  EXPECT_FALSE(GetMySelectionPath(*cat, path));
  EXPECT_TRUE(path.Empty());
  EXPECT_EQ(GetMySelectionItem(*cat), 0u);
}

TEST(Catalogue, MySelectionAccessorsFollowTheIndex) {
  auto cat = std::make_unique<Catalogue>();
  cat->AlbumCount = 2;
  cat->MySelectionIndex = 1;
  cat->Albums[1].PlaylistPath.Assign(u"/card/MySelection.asx");
  cat->Albums[1].TreeItem = 42;
  PathText path;
  EXPECT_TRUE(GetMySelectionPath(*cat, path));
  EXPECT_EQ(path, u"/card/MySelection.asx");
  EXPECT_EQ(GetMySelectionItem(*cat), 42u);
  cat->Totals.CheckedDuration = 205;
  DurationText shown;
  EXPECT_EQ(GetCheckedDuration(*cat, &shown), 205);
  EXPECT_EQ(shown.View(), u"03'25\"");
}

// Once the table is full, BeginTrackRow still returns a row to write to, the spare one, so callers
// can fill it without a check. The refusal comes from CommitTrackRow.
TEST(Catalogue, TitleTableNeverGrowsPastItsCapacity) {
  auto cat = std::make_unique<Catalogue>();
  for (int i = 0; i < MaxTracks; ++i) {
    BeginTrackRow(*cat, 0).Title.Assign(u"t");
    EXPECT_TRUE(CommitTrackRow(*cat));
  }
  TrackRecord& spare = BeginTrackRow(*cat, 0);
  EXPECT_EQ(&spare, &cat->SpareTrack);
  spare.Title.Assign(u"501st");
  EXPECT_FALSE(CommitTrackRow(*cat));
  EXPECT_EQ(cat->TrackCount, MaxTracks);
  EXPECT_EQ(cat->Tracks[MaxTracks - 1].Title, u"t");
}

TEST(Catalogue, BeginTrackRowClearsWhatThePreviousUseLeft) {
  auto cat = std::make_unique<Catalogue>();
  TrackRecord& row = BeginTrackRow(*cat, 3);
  row.Href.Assign(u"/x.mp3");
  row.Duration = 9;
  row.TreeItem = 5;
  // Nothing was committed, so this hands out the same row again and the reference above sees it
  // cleared.
  BeginTrackRow(*cat, 4);
  EXPECT_TRUE(row.Href.Empty());
  EXPECT_EQ(row.Duration, 0u);
  EXPECT_EQ(row.TreeItem, 0u);
  EXPECT_EQ(row.AlbumIndex, 4);
}

// The row sits above the low 16 bits and the kind within them.
TEST(Catalogue, ItemDataKeepsRowAndKind) {
  const ItemData data = MakeItemData(499, ItemKind::AuthorLine);
  EXPECT_EQ(data, 499u * 65536u + 1u);
  EXPECT_EQ(ItemRow(data), 499);
  EXPECT_EQ(ItemKindOf(data), ItemKind::AuthorLine);
}

}  // namespace
}  // namespace korvane::catalogue
