#include "catalogue/moved_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "catalogue/album_loader.h"
#include "core/exfat_card.h"
#include "core/playlist_text.h"
#include "core/temp_dir.h"
#include "text/unicode.h"

namespace korvane::catalogue {
namespace {

namespace fs = std::filesystem;
using testing::PlaylistText;
using testing::WriteFile;
using text::U16;

// A card with albums in folders, nested ones too, and links on it that lead
// out of it; beside it a folder that is not on the card, and the mount
// points the card had before (which are not there).
class MovedPathsTest : public ::testing::Test {
 protected:
  MovedPathsTest() {
    for (const char* file : {"Rock/a.mp3", "Rock/Live/e.mp3", "Jazz/Live/b.mp3", "c.mp3", "Deep/Rock/d.mp3",
                             "Rock/d.mp3", "Folder/Sub/f.mp3"})
      Put(Card() / file);
    for (const char* file : {"Rock/a.mp3", "Secret/s.mp3"}) Put(Outside() / file);
    fs::create_directory_symlink(Outside() / "Secret", Card() / "Linked");
    fs::create_symlink(Outside() / "Secret/s.mp3", Card() / "Rock/link.mp3");
  }
  static void Put(const fs::path& file) {
    fs::create_directories(file.parent_path());
    WriteFile(file, "audio");
  }
  fs::path Card() const { return dir / "run/media/bob/CARD"; }
  fs::path Outside() const { return dir / "home/bob"; }
  // Where the card was: the first user's mount point, and another machine's.
  std::string Old() const { return (dir / "media/ann/CARD").string(); }
  std::string Other() const { return (dir / "mnt/sd").string(); }
  // What Find gives, as a path below the card ("" for none).
  std::string Found(MovedPaths& moved, const std::string& href) const {
    const auto found = moved.Find(U16(href));
    if (!found) return "";
    const std::string path = text::Utf16ToFileName(*found);
    const std::string prefix = Card().string() + "/";
    return path.starts_with(prefix) ? path.substr(prefix.size()) : "outside the card: " + path;
  }

  testing::TempDir dir;
};

TEST_F(MovedPathsTest, AnHrefThatNamesNothingIsFoundBelowTheRootByItsTail) {
  const struct {
    std::string href;
    std::string found;  // below the card; "" for none
  } cases[] = {
      {Old() + "/Rock/a.mp3", "Rock/a.mp3"},
      {Old() + "/Rock/Live/e.mp3", "Rock/Live/e.mp3"},
      {Other() + "/Jazz/Live/b.mp3", "Jazz/Live/b.mp3"},
      {Old() + "//Rock///a.mp3", "Rock/a.mp3"},
      {"/Rock/a.mp3", "Rock/a.mp3"},  // written from the card's root
      // The longest tail first.
      {Old() + "/Deep/Rock/d.mp3", "Deep/Rock/d.mp3"},
      // A file where the href says is left alone, outside the card too.
      {(Outside() / "Rock/a.mp3").string(), ""},
      {(Card() / "Rock/a.mp3").string(), ""},
      // A title missing from a folder that is there is missing, not moved.
      {(Outside() / "Rock/d.mp3").string(), ""},
      // Through a link the card holds: its tails lead out of the card.
      {Old() + "/Linked/s.mp3", ""},
      {Old() + "/Rock/link.mp3", ""},
      // A file name alone says too little.
      {Old() + "/Elsewhere/c.mp3", ""},
      {"/c.mp3", ""},
      // Only a regular file.
      {Old() + "/Folder/Sub", ""},
      {Old() + "/Rock/missing.mp3", ""},
      {Old() + "/Rock/a.mp3/", ""},
      // Not a path of a file that moved.
      {"", ""},
      {"/", ""},
      {"//", ""},
      {"Rock/a.mp3", ""},
      {"http://host/Rock/a.mp3", ""},
      {Old() + "/../Rock/a.mp3", ""},
      {Old() + "/x/../../Rock/a.mp3", ""},
      {Old() + "/./Rock/a.mp3", ""},
      {Old() + "/Ro\x01"
               "ck/a.mp3",
       ""},
      {Old() + "/Rock/a.mp3\n", ""},
      {"/" + std::string(5000, 'a') + "/Rock/a.mp3", ""},
  };
  for (const auto& c : cases) {
    MovedPaths moved(U16(Card().string()));
    EXPECT_EQ(Found(moved, c.href), c.found) << c.href;
  }
  MovedPaths noRoot(u"");
  EXPECT_EQ(Found(noRoot, Old() + "/Rock/a.mp3"), "");
  MovedPaths nulInHref(U16(Card().string()));
  EXPECT_FALSE(nulInHref.Find(U16(Old()) + std::u16string(u"/Rock\0/a.mp3", 12)));
}

// What one href taught is tried first for the next, and held to the same
// rules: a link, a lone file name and a file at the old place stay as they
// are; an href from elsewhere is still looked for.
TEST_F(MovedPathsTest, AMoveFoundOnceKeepsTheRulesForTheNextHrefs) {
  MovedPaths moved(U16(Card().string()));
  ASSERT_EQ(Found(moved, Old() + "/Rock/a.mp3"), "Rock/a.mp3");
  EXPECT_EQ(Found(moved, Old() + "/Linked/s.mp3"), "");
  EXPECT_EQ(Found(moved, Old() + "/Rock/link.mp3"), "");
  EXPECT_EQ(Found(moved, Old() + "/Elsewhere/c.mp3"), "");
  EXPECT_EQ(Found(moved, Old() + "/Rock/Live/e.mp3"), "Rock/Live/e.mp3");
  EXPECT_EQ(Found(moved, Other() + "/Jazz/Live/b.mp3"), "Jazz/Live/b.mp3");
  EXPECT_EQ(Found(moved, Old() + "/Jazz/Live/b.mp3"), "Jazz/Live/b.mp3");
  EXPECT_EQ(Found(moved, (Outside() / "Rock/a.mp3").string()), "");
}

// Gives a duration only to a file that is there, so a title shows which
// path its duration was asked of.
class DurationOfFilesThere final : public DurationEstimator {
 public:
  bool Estimate(std::u16string_view path, std::uint32_t& seconds) override {
    if (!fs::is_regular_file(text::Utf16ToFileName(path))) return false;
    seconds = 42;
    return true;
  }
};

TEST_F(MovedPathsTest, LoadingAMovedCardGivesTheTitlesThePathsThatWork) {
  WriteFile(Card() / "rock.asx", PlaylistText("Rock", true,
                                              {{"a", "X", Old() + "/Rock/a.mp3", 0},
                                               {"e", "X", Old() + "/Rock/Live/e.mp3", 0},
                                               {"there", "X", (Outside() / "Rock/a.mp3").string(), 0},
                                               {"linked", "X", Old() + "/Linked/s.mp3", 0}}));
  WriteFile(Card() / "jazz.asx",
            PlaylistText("Jazz", false,
                         {{"b", "Y", Other() + "/Jazz/Live/b.mp3", 0}, {"d", "Y", Other() + "/Deep/Rock/d.mp3", 30}}));
  auto cat = std::make_unique<Catalogue>();
  DurationOfFilesThere estimator;
  ScanStorageRoot({*cat, estimator, u"My Selection"}, U16(Card().string()));
  ASSERT_EQ(cat->TrackCount, 6);
  const struct {
    std::string href;
    std::uint32_t duration;
  } titles[] = {
      {(Card() / "Jazz/Live/b.mp3").string(), 42}, {(Card() / "Deep/Rock/d.mp3").string(), 30},
      {(Card() / "Rock/a.mp3").string(), 42},      {(Card() / "Rock/Live/e.mp3").string(), 42},
      {(Outside() / "Rock/a.mp3").string(), 42},   {Old() + "/Linked/s.mp3", 0},
  };
  for (int t = 0; t < cat->TrackCount; ++t) {
    EXPECT_EQ(text::Utf16ToFileName(cat->Tracks[t].Href.View()), titles[t].href) << t;
    EXPECT_EQ(cat->Tracks[t].Duration, titles[t].duration) << t;
  }
  // Such albums are whole: a rewrite may store the paths that work.
  EXPECT_FALSE(cat->Albums[0].PartlyLoaded);
  EXPECT_FALSE(cat->Albums[1].PartlyLoaded);
}

// On a card that ignores letter case the href's spelling finds the file;
// links cannot be made there, so only the spelling is at stake.
class MovedExfatCardTest : public testing::ExfatCardTest {};

TEST_F(MovedExfatCardTest, AFolderSpelledInOtherLettersIsFound) {
  fs::create_directories(Card() / "Rock");
  WriteFile(Card() / "Rock/a.mp3", "audio");
  const testing::TempDir elsewhere;
  const std::string old = (elsewhere / "media/ann/CARD").string();
  MovedPaths moved(U16(Card().string()));
  const auto found = moved.Find(U16(old + "/ROCK/a.mp3"));
  ASSERT_TRUE(found);
  const std::string path = text::Utf16ToFileName(*found);
  EXPECT_EQ(path, (Card() / "ROCK/a.mp3").string());
  EXPECT_EQ(testing::ReadFile(path), "audio");
  EXPECT_FALSE(moved.Find(U16(old + "/Pop/a.mp3")));
}

}  // namespace
}  // namespace korvane::catalogue
