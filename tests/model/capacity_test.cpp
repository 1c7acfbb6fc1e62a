// The catalogue's tables at the capacities the settings give them: a card
// beyond the defaults loads whole once they are raised, and what does not
// fit is counted, the entries of a playlist left out included.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/album_loader.h"
#include "catalogue/catalogue.h"
#include "core/temp_dir.h"
#include "text/unicode.h"

namespace korvane::catalogue {
namespace {

using korvane::testing::TempDir;
using korvane::testing::WriteFile;

// `albums` playlists "a000.asx" ... of `titles` entries each, every entry
// with its duration, so nothing needs an audio file.
void MakeCard(const TempDir& dir, int albums, int titles) {
  for (int a = 0; a < albums; ++a) {
    const std::string name = std::to_string(1000 + a).substr(1);
    std::string bytes = "<Asx Version = \"3.0\" >\n<Param Name = \"Name\" Value = \"A" + name + "\" />\n";
    for (int t = 0; t < titles; ++t)
      bytes += "<Entry>\n<Title>t" + std::to_string(t) + "</Title>\n<Ref href = \"/c/" + name + "/" +
               std::to_string(t) + ".mp3\"/>\n<Duration value = \"00:01:00.000\" />\n</Entry>\n";
    WriteFile(dir / ("a" + name + ".asx"), bytes + "</Asx>\n");
  }
}

TEST(CatalogueCapacity, IsHeldBetweenOneRowAndTheRowsATreeItemCanName) {
  const struct {
    int asked, kept;
  } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {30, 30}, {500, 500}, {65535, 65535}, {65536, 65535}, {1 << 30, 65535}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    const auto cat = std::make_unique<Catalogue>(Capacity{c.asked, c.asked});
    EXPECT_EQ(cat->AlbumCapacity, c.kept);
    EXPECT_EQ(cat->TrackCapacity, c.kept);
    // Row 0 is always there, for whoever fills one row by hand.
    EXPECT_FALSE(cat->Tracks.empty());
    EXPECT_FALSE(cat->Albums.empty());
  }
  const Catalogue defaults;
  EXPECT_EQ(defaults.AlbumCapacity, MaxAlbums);
  EXPECT_EQ(defaults.TrackCapacity, MaxTracks);
}

TEST(CatalogueCapacity, LoadsWhatFitsAndCountsTheRest) {
  TempDir dir;
  MakeCard(dir, 40, 15);  // 600 titles
  const struct {
    const char* what;
    Capacity capacity;
    int albums, titles, albumsNotShown, titlesNotShown;
  } cases[] = {
      {"the defaults: 30 albums of 15, the other 10 with their titles counted", {}, 30, 450, 10, 150},
      {"raised to hold the card exactly", {40, 600}, 40, 600, 0, 0},
      {"raised well beyond it", {65535, 65535}, 40, 600, 0, 0},
      {"every album but not every title: the last albums lose theirs", {40, 500}, 40, 500, 0, 100},
      {"one album of one title", {1, 1}, 1, 1, 39, 599},
      {"the title table full inside an album", {2, 20}, 2, 20, 38, 580},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto cat = std::make_unique<Catalogue>(c.capacity);
    NoDurationEstimates asWritten;
    ResetCatalogue(*cat);
    ScanStorageRoot({*cat, asWritten, {}}, text::U16(dir.Path().string()));
    EXPECT_EQ(cat->AlbumCount, c.albums);
    EXPECT_EQ(cat->TrackCount, c.titles);
    EXPECT_EQ(cat->AlbumsNotShown, c.albumsNotShown);
    EXPECT_EQ(cat->TitlesNotShown, c.titlesNotShown);
    // Rows in load order, each under its own album.
    const int last = cat->TrackCount - 1;
    EXPECT_EQ(cat->Tracks[last].AlbumIndex, last / 15);
    EXPECT_EQ(cat->Tracks[last].Title.View(), text::U16("t" + std::to_string(last % 15)));
    EXPECT_EQ(cat->Tracks[last].Duration, 60u);
    EXPECT_EQ(cat->Albums[cat->AlbumCount - 1].DisplayName.View(),
              text::U16("A" + std::to_string(1000 + cat->AlbumCount - 1).substr(1)));
    // An album that lost titles is never rewritten from the catalogue.
    EXPECT_EQ(cat->Albums[cat->AlbumCount - 1].PartlyLoaded, c.titlesNotShown > 15 * c.albumsNotShown);
    // The next loading starts its counts afresh.
    ResetCatalogue(*cat);
    EXPECT_EQ(cat->AlbumsNotShown, 0);
    EXPECT_EQ(cat->TitlesNotShown, 0);
  }
}

}  // namespace
}  // namespace korvane::catalogue
