/*
 * Checks how a card's playlist files become album and title rows of the catalogue. The fixture
 * writes playlists to a temporary card, resets the catalogue and scans the card, with a fake
 * estimator supplying durations. The scan takes files in name order, and that order fixes the
 * album indices the tests check. A title without a duration is passed to the estimator, which may
 * fail and leave it at 0. Albums that could not be loaded whole are flagged PartlyLoaded.
 */
#include "catalogue/album_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/duration_estimator.h"
#include "catalogue/catalogue_tree.h"
#include "core/playlist_text.h"
#include "core/temp_dir.h"
#include "resources/control_ids.h"
#include "resources/texts.h"
#include "support/mpeg_bytes.h"
#include "text/unicode.h"

namespace korvane::catalogue {
namespace {

using testing::EntryText;
using testing::PlaylistText;
using testing::TempDir;
using testing::WriteFile;
using text::U16;
using text::U8;

namespace fs = std::filesystem;

// Durations by path; records every path it was asked about.
class FakeEstimator : public DurationEstimator {
 public:
  // The path is recorded before the lookup, so failed requests are listed too. The list keeps
  // growing over several scans of one test.
  bool Estimate(std::u16string_view path, std::uint32_t& seconds) override {
    asked.push_back(U8(path));
    const auto known = durations.find(U8(path));
    if (known == durations.end()) return false;
    seconds = known->second;
    return true;
  }
  std::map<std::string, std::uint32_t> durations;
  std::vector<std::string> asked;
};

class AlbumLoaderTest : public ::testing::Test {
 protected:
  // Writing the same file name again replaces the playlist, which some tests use to change an
  // album between scans.
  void Album(const std::string& file, const std::string& name, const std::vector<EntryText>& entries = {},
             bool marked = false) {
    WriteFile(card / file, PlaylistText(name, marked, entries));
  }

  // Loads the card into a fresh catalogue, "My Selection" named as given.
  void Scan(std::u16string_view mySelectionName = u"My Selection") {
    // Reset first, so that the indices and counts a test checks come from this scan alone.
    ResetCatalogue(*cat);
    EXPECT_TRUE(ScanStorageRoot({*cat, estimator, mySelectionName}, Root()));
  }

  std::u16string Root() const { return U16(card.Path().string()); }
  std::string PathOf(const std::string& name) const { return (card / name).string(); }

  std::vector<std::u16string> AlbumNames() const {
    std::vector<std::u16string> names;
    for (int i = 0; i < cat->AlbumCount; ++i) names.push_back(cat->Albums[i].DisplayName.Str());
    return names;
  }

  TempDir card;
  std::unique_ptr<Catalogue> cat = std::make_unique<Catalogue>();
  FakeEstimator estimator;
};

TEST_F(AlbumLoaderTest, TemporaryPlaylistInAnyCaseIsNoAlbum) {
  // This file and the next differ in letter case alone, so both can exist on a file system that
  // tells case apart. Neither may take an album row.
  Album("TEMP.ASX", "One title");
  Album("Temp.asx", "One title again");
  Album("rock.asx", "Rock", {{"R", "A", "/c/r.mp3", 60}});
  Album("jazz.asx", "Jazz", {{"J", "B", "/c/j.mp3", 90}});
  Scan();
  EXPECT_EQ(AlbumNames(), (std::vector<std::u16string>{u"Jazz", u"Rock"}));
  EXPECT_EQ(cat->Albums[0].PlaylistPath, U16(PathOf("jazz.asx")));
  EXPECT_EQ(cat->TrackCount, 2);
  EXPECT_EQ(cat->Tracks[1].AlbumIndex, 1);
  // -1 means that no album is the selection.
  EXPECT_EQ(cat->MySelectionIndex, -1);
}

TEST_F(AlbumLoaderTest, AlbumsComeInNameOrderWithLetterCaseIgnored) {
  Album("b.asx", "b");
  // The extension counts in any letter case, but it must end the name: "d.asx.bak" below is passed
  // over.
  Album("A.ASX", "A");
  Album("c.Asx", "c");
  // "_" is 0x5F, between the capitals and the small letters. Folding to capitals instead would
  // sort it last.
  Album("_first.asx", "_first");  // "_" sorts before the letters once they are folded to lower case
  WriteFile(card / "notes.txt", PlaylistText("not a playlist name", false, {}));
  WriteFile(card / "d.asx.bak", PlaylistText("nor this", false, {}));
  Scan();
  EXPECT_EQ(AlbumNames(), (std::vector<std::u16string>{u"_first", u"A", u"b", u"c"}));
}

TEST_F(AlbumLoaderTest, MySelectionIsTheExactNameOfTheCurrentLanguage) {
  Album("a.asx", "Ma Sélection", {}, true);
  Album("b.asx", "My Selection", {}, true);
  // Differs from the English name in letter case alone, and must never be chosen.
  Album("c.asx", "my selection", {}, true);
  resources::Texts texts;
  const struct {
    std::int32_t language;
    int expected;
  } cases[] = {{resources::FrenchOffset, 0}, {resources::EnglishOffset, 1}};
  for (const auto& c : cases) {
    texts.LanguageOffset = c.language;
    // The text is loaded after the language is set, so French looks for "Ma Sélection" (album 0)
    // and English for "My Selection" (album 1).
    Scan(texts.LoadText(40035));
    EXPECT_EQ(cat->MySelectionIndex, c.expected) << c.language;
    EXPECT_EQ(cat->AlbumCount, 3);
  }
  Scan(u"");  // a missing text names no album, not one without a name
  EXPECT_EQ(cat->MySelectionIndex, -1);
}

// The selection is the file the program writes it to: a card file bearing
// its name after that one (which would take over the play key) is an
// ordinary album, and the selection's file under another name is no
// selection.
TEST_F(AlbumLoaderTest, OnlyTheSelectionsOwnFileIsTheSelection) {
  const auto selection = [&] {
    ResetCatalogue(*cat);
    // The fourth value is the file name the selection must have in addition to its display name;
    // Scan leaves it out.
    ScanStorageRoot({*cat, estimator, u"My Selection", u"MySelection.asx"}, Root());
    return cat->MySelectionIndex;
  };
  Album("MySelection.asx", "My Selection", {}, true);
  Album("zz.asx", "My Selection", {{"remote", "", "http://example.com/x.mp3", 60}}, true);
  EXPECT_EQ(selection(), 0);
  EXPECT_EQ(cat->AlbumCount, 2);
  // Now the right file has the wrong name and zz.asx has the right name in the wrong file, so
  // neither qualifies.
  Album("MySelection.asx", "Rock", {}, false);
  EXPECT_EQ(selection(), -1);
  EXPECT_EQ(AlbumNames(), (std::vector<std::u16string>{u"Rock", u"My Selection"}));
}

TEST_F(AlbumLoaderTest, OnlyMissingDurationsAreEstimated) {
  // The estimator knows 999 seconds for given.mp3, so the 42 checked below can only come from the
  // playlist.
  estimator.durations = {{"/c/a.mp3", 205}, {"/c/given.mp3", 999}};
  Album("a.asx", "A",
        {{"Estimated", "", "/c/a.mp3", 0}, {"Given", "", "/c/given.mp3", 42}, {"Unknown", "", "/c/x.wma", 0}});
  Scan();
  ASSERT_EQ(cat->TrackCount, 3);
  EXPECT_EQ(cat->Tracks[0].Duration, 205u);
  EXPECT_EQ(cat->Tracks[1].Duration, 42u);
  EXPECT_EQ(cat->Tracks[2].Duration, 0u);  // still a title row, though never shown
  EXPECT_EQ(estimator.asked, (std::vector<std::string>{"/c/a.mp3", "/c/x.wma"}));
}

TEST_F(AlbumLoaderTest, HandsetHrefsAreEstimatedUnderTheStorageRoot) {
  // The leading "\Storage Card" is replaced by the storage root and the backslashes become
  // slashes, so the estimator gets a path that can exist here.
  Album("a.asx", "A", {{"T", "", "\\Storage Card\\Korvane 01\\t.mp3", 0}});
  Scan();
  EXPECT_EQ(estimator.asked, (std::vector<std::string>{PathOf("Korvane 01/t.mp3")}));
}

TEST_F(AlbumLoaderTest, RealMp3IsEstimatedAndAMissingOneStaysHidden) {
  // 384 frames of MPEG-1 Layer III, 128 kbit/s: 160128 bytes, 10 seconds.
  WriteFile(card / "song.mp3", testing::Frames(0xFFFB9064, 417, 384));
  Album("a.asx", "A", {{"Song", "", PathOf("song.mp3"), 0}, {"Gone", "", PathOf("gone.mp3"), 0}});
  resources::Texts texts;
  // The real reader takes the place of the fake, so the duration comes from the file's bytes:
  // 160128 bytes at 16000 a second make 10.008, kept as 10.
  audio::Mp3Reader reader(texts);
  audio::Mp3DurationEstimator mp3(reader);
  EXPECT_TRUE(ScanStorageRoot({*cat, mp3, u"My Selection"}, Root()));
  ASSERT_EQ(cat->TrackCount, 2);
  EXPECT_EQ(cat->Tracks[0].Duration, 10u);
  EXPECT_EQ(cat->Tracks[1].Duration, 0u);

  ui::TreeView view(resources::control::main_window::kTree);
  CatalogueTree tree(*cat, view);
  // A title of 0 seconds gets no tree row, so "Song" has no next sibling.
  tree.BuildCatalogueTree();
  const auto album = view.GetNextItem(ui::kNoItem, ui::TreeRelation::Root);
  const auto title = view.GetNextItem(album, ui::TreeRelation::Child);
  EXPECT_EQ(view.ItemText(title), u"Song (00'10\")");
  EXPECT_EQ(view.GetNextItem(title, ui::TreeRelation::Next), ui::kNoItem);
  // A title left out of the tree keeps item 0, while its catalogue row remains.
  EXPECT_EQ(cat->Tracks[1].TreeItem, 0u);
}

// Other tools write no Name parameter: such a file is the album of its
// file's name, with its titles under it, and is never rewritten.
TEST_F(AlbumLoaderTest, FileWithoutNameIsTheAlbumOfItsFileName) {
  // The album name is the file name without its extension, and the ZLDPath value still becomes the
  // source folder.
  WriteFile(card / "Road Trip.ASX",
            "<Asx Version = \"3.0\" >\n<Param Name = \"ZLDPath\" Value = \"x\" />\n"
            "<Entry>\n<Title>Orphan</Title>\n<Ref href = \"/c/o.mp3\"/>\n</Entry>\n</Asx>");
  Album("b.asx", "B", {{"Kept", "", "/c/k.mp3", 0}});
  Scan();
  // Letter case is ignored here too: by plain character codes "R" would come before "b".
  EXPECT_EQ(AlbumNames(), (std::vector<std::u16string>{u"B", u"Road Trip"}));
  ASSERT_EQ(cat->TrackCount, 2);
  EXPECT_EQ(cat->Tracks[0].Title, u"Kept");
  EXPECT_EQ(cat->Tracks[0].AlbumIndex, 0);
  EXPECT_EQ(cat->Tracks[1].Title, u"Orphan");
  EXPECT_EQ(cat->Tracks[1].AlbumIndex, 1);
  EXPECT_EQ(cat->Albums[1].SourceFolder, u"x");
  EXPECT_EQ(cat->Albums[1].PlaylistPath, U16(PathOf("Road Trip.ASX")));
  EXPECT_FALSE(cat->Albums[0].PartlyLoaded);
  // The flag is what makes later edits of this album be refused.
  EXPECT_TRUE(cat->Albums[1].PartlyLoaded);
  EXPECT_EQ(estimator.asked, (std::vector<std::string>{"/c/k.mp3", "/c/o.mp3"}));
}

TEST_F(AlbumLoaderTest, AllEntriesOfOneAlbumLoadUnderIt) {
  std::vector<EntryText> fifty;
  // Numbered titles show that the entries keep their order in the file: the last row must be
  // "t49".
  for (int i = 0; i < 50; ++i) fifty.push_back({"t" + std::to_string(i), "", "/c/t.mp3", 60});
  Album("a.asx", "A", fifty);
  Scan();
  ASSERT_EQ(cat->TrackCount, 50);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(cat->Tracks[i].AlbumIndex, 0);
  EXPECT_EQ(cat->Tracks[49].Title, u"t49");
}

TEST_F(AlbumLoaderTest, FullTablesLeaveFurtherFilesAndEntriesOut) {
  // One file more than the table holds. The two-digit names sort in number order, so the file left
  // out is the last, "30.asx", and row 29 holds "29.asx".
  for (int i = 0; i < MaxAlbums + 1; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d.asx", i);
    Album(name, name);
  }
  Scan();
  EXPECT_EQ(cat->AlbumCount, MaxAlbums);
  EXPECT_EQ(cat->Albums[MaxAlbums - 1].DisplayName, u"29.asx");

  // Clears the card so that the albums of the first part do not use up the table in the second.
  for (const auto& e : fs::directory_iterator(card.Path())) fs::remove(e.path());
  std::vector<EntryText> many;
  // One entry too many, "t0" to "t500": the table ends with "t499" and the last entry is lost.
  // Album "B" still gets its row, but no room for its title.
  for (int i = 0; i < MaxTracks + 1; ++i) many.push_back({"t" + std::to_string(i), "", "/c/t.mp3", 0});
  Album("a.asx", "A", many);
  Album("b.asx", "B", {{"late", "", "/c/late.mp3", 0}});
  Scan();
  EXPECT_EQ(AlbumNames(), (std::vector<std::u16string>{u"A", u"B"}));
  EXPECT_EQ(cat->TrackCount, MaxTracks);
  EXPECT_EQ(cat->Tracks[MaxTracks - 1].Title, u"t499");
  EXPECT_EQ(estimator.asked.size(), static_cast<std::size_t>(MaxTracks));  // nothing estimated to be dropped
  // Both lost titles to the full table; an album that filled it exactly lost none.
  EXPECT_TRUE(cat->Albums[0].PartlyLoaded);
  EXPECT_TRUE(cat->Albums[1].PartlyLoaded);
  // Now the entries number exactly MaxTracks. The table is full again, but nothing was left out,
  // so the flag must stay clear.
  many.pop_back();
  Album("a.asx", "A", many);
  fs::remove(card / "b.asx");
  Scan();
  EXPECT_EQ(cat->TrackCount, MaxTracks);
  EXPECT_FALSE(cat->Albums[0].PartlyLoaded);
}

TEST_F(AlbumLoaderTest, OnlyRegularFilesAreRead) {
  Album("real.asx", "Real");
  // Opening a FIFO for reading waits for a writer, and there is none here, so the scan has to find
  // out the file's type without such an open.
  ASSERT_EQ(::mkfifo(PathOf("fifo.asx").c_str(), 0600), 0);
  fs::create_directory(card / "folder.asx");
  // If the link were followed, "Real" would appear twice.
  fs::create_symlink(card / "real.asx", card / "link.asx");
  Scan();  // and the FIFO does not block it
  EXPECT_EQ(AlbumNames(), (std::vector<std::u16string>{u"Real"}));
}

TEST_F(AlbumLoaderTest, MissingRootLoadsNothing) {
  ResetCatalogue(*cat);
  // A root that does not exist, or an empty one, is no error: the scan reports true and adds
  // nothing.
  EXPECT_TRUE(ScanStorageRoot({*cat, estimator, u"My Selection"}, U16(PathOf("no such folder"))));
  EXPECT_TRUE(ScanStorageRoot({*cat, estimator, u"My Selection"}, u""));
  EXPECT_EQ(cat->AlbumCount, 0);
  EXPECT_EQ(cat->TrackCount, 0);
}

}  // namespace
}  // namespace korvane::catalogue
