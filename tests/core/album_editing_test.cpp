/*
 * Checks the edits that write albums back to the card: adding, removing and sorting titles,
 * writing a playlist of one title and deleting an album folder. The fixture puts two playlists on
 * a temporary card, loads them into a catalogue and builds the tree from it. An edit takes tree
 * items and that catalogue and rewrites the playlist file, and the tests compare the file's text
 * with what is expected. After a file changes, the catalogue and tree must be loaded again before
 * the next edit can rely on them. Refused or failed edits must leave the file as it was.
 */
#include "playlists/album_editing.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "catalogue/album_loader.h"
#include "catalogue/catalogue_tree.h"
#include "playlist_text.h"
#include "resources/control_ids.h"
#include "temp_dir.h"
#include "text/unicode.h"
#include "tree_items.h"

namespace korvane::playlists {
namespace {

using testing::EntryText;
using testing::PlaylistText;
using testing::ReadFile;
using testing::WriteFile;
using text::U16;
namespace fs = std::filesystem;

// Every title needing an estimate gets 42 seconds, but for files "gone".
class FixedEstimate final : public catalogue::DurationEstimator {
 public:
  // A false return leaves the title without a duration, which keeps it out of the tree. Tests put
  // "gone" in a path to get such a hidden title.
  bool Estimate(std::u16string_view href, std::uint32_t& seconds) override {
    if (href.find(u"gone") != std::u16string_view::npos) return false;
    seconds = 42;
    return true;
  }
};

class AlbumEditingTest : public ::testing::Test {
 protected:
  // "Mix" is marked and "Rock" is not, which decides whether titles may be removed. "two" has no
  // duration in the file, so loading gives it the estimated 42 seconds.
  AlbumEditingTest() {
    fs::create_directories(Card());
    WriteFile(Card() / "mix.asx",
              PlaylistText("Mix", true, {{"one", "A", "/c/1.mp3", 60}, {"two", "B", "/c/2.mp3", 0}}));
    WriteFile(Card() / "rock.asx",
              PlaylistText("Rock", false, {{"b", "X", "/c/b.mp3", 30}, {"A", "Y", "/c/a.mp3", 40}}));
    Load();
  }
  fs::path Card() const { return dir / "card"; }
  // The catalogue and tree anew from the card, as a refresh makes them.
  void Reload() {
    // This frees the old catalogue, so references and contexts taken before a reload must not be
    // used after it.
    cat = std::make_unique<catalogue::Catalogue>();
    Load();
  }
  // The tree is prepared before the scan and filled after it, since its rows come from the albums
  // and titles the scan has loaded.
  void Load() {
    catalogue::CatalogueTree(*cat, tree).InitCatalogueTree();
    catalogue::LoadContext load{*cat, estimate, u"My Selection"};
    catalogue::ScanStorageRoot(load, U16(Card().string()));
    catalogue::CatalogueTree(*cat, tree).BuildCatalogueTree();
  }
  ui::ItemHandle Album(std::u16string_view name) const { return testing::AlbumItem(tree, name); }
  ui::ItemHandle FirstTitle(std::u16string_view album) const { return testing::FirstTitle(tree, album); }
  // Made anew for each call, because the catalogue it refers to may have been replaced by Reload.
  EditContext Context() { return {*cat, shown}; }

  testing::TempDir dir;
  FixedEstimate estimate;
  std::unique_ptr<catalogue::Catalogue> cat = std::make_unique<catalogue::Catalogue>();
  // The tree and the catalogue are declared before the member below, whose initializer refers to
  // both; members are initialized in the order of their declaration.
  ui::TreeView tree{resources::control::main_window::kTree};
  // Reads only the tree, so the catalogue it was made with may be replaced.
  catalogue::CatalogueTree shown{*cat, tree};
};

TEST_F(AlbumEditingTest, AddAppendsTheTitleAndKeepsTheHeader) {
  // Receives the name of the album that was changed, here the target "Mix" and not the title's own
  // album "Rock".
  catalogue::NameText name;
  ASSERT_EQ(AddTitleToAlbum(Context(), FirstTitle(u"Rock"), Album(u"Mix"), name), RewriteResult::Written);
  EXPECT_EQ(name, u"Mix");
  // The estimated duration of "two" is written back with a Duration line.
  EXPECT_EQ(ReadFile(Card() / "mix.asx"),
            PlaylistText("Mix", true,
                         {{"one", "A", "/c/1.mp3", 60}, {"two", "B", "/c/2.mp3", 42}, {"b", "X", "/c/b.mp3", 30}}));
  // Without a title item there is nothing to add, and the call is refused.
  EXPECT_EQ(AddTitleToAlbum(Context(), ui::kNoItem, Album(u"Mix"), name), RewriteResult::Refused);
}

TEST_F(AlbumEditingTest, RemoveWorksOnlyInMarkedAlbumsAndMayLeaveNoEntry) {
  catalogue::NameText name;
  EXPECT_EQ(RemoveTitleFromAlbum(Context(), FirstTitle(u"Rock"), name), RewriteResult::Refused);
  EXPECT_EQ(RemoveTitleFromAlbum(Context(), Album(u"Mix"), name), RewriteResult::Refused);  // not a title
  ASSERT_EQ(RemoveTitleFromAlbum(Context(), FirstTitle(u"Mix"), name), RewriteResult::Written);
  // Loads the shortened file, so that the first title of "Mix" is now "two". Removing that one too
  // leaves a playlist with its header and mark but no entries.
  Load();
  ASSERT_EQ(RemoveTitleFromAlbum(Context(), FirstTitle(u"Mix"), name), RewriteResult::Written);
  EXPECT_EQ(ReadFile(Card() / "mix.asx"), PlaylistText("Mix", true, {}));
}

TEST_F(AlbumEditingTest, SortIgnoresLetterCase) {
  // Sorting moves rows in the tree alone; the file follows when the album is rewritten in tree
  // order.
  tree.SortChildren(Album(u"Rock"));
  // There are two albums, so if row 1 is not "Rock" it must be row 0. The first title is looked up
  // after the sort and is therefore "A".
  ASSERT_EQ(RewriteAlbumInTreeOrder(Context(), FirstTitle(u"Rock"), cat->Albums[1].DisplayName == u"Rock" ? 1 : 0),
            RewriteResult::Written);
  EXPECT_EQ(ReadFile(Card() / "rock.asx"),
            PlaylistText("Rock", false, {{"A", "Y", "/c/a.mp3", 40}, {"b", "X", "/c/b.mp3", 30}}));
  EXPECT_EQ(RewriteAlbumInTreeOrder(Context(), ui::kNoItem, 0), RewriteResult::Refused);
}

// A title whose file cannot be read just now has no duration and is not in
// the tree; no rewrite may drop it unseen.
TEST_F(AlbumEditingTest, RewritesKeepTheTitlesTheTreeHidesAfterTheOthers) {
  // "z" and "y" get no estimate and stay hidden, while "one" and "two" are shown. The hidden ones
  // stand before and between the others, so a rewrite has to move them to the end.
  WriteFile(Card() / "mix.asx", PlaylistText("Mix", true,
                                             {{"z", "A", "/c/gone1.mp3", 0},
                                              {"one", "A", "/c/1.mp3", 60},
                                              {"y", "B", "/c/gone2.mp3", 0},
                                              {"two", "B", "/c/2.mp3", 50}}));
  Reload();
  const int mix = cat->Albums[0].DisplayName == u"Mix" ? 0 : 1;
  tree.SortChildren(Album(u"Mix"));
  ASSERT_EQ(RewriteAlbumInTreeOrder(Context(), FirstTitle(u"Mix"), mix), RewriteResult::Written);
  // The hidden titles keep their order in the file, "z" before "y": they have no tree rows, so the
  // sort does not reach them.
  EXPECT_EQ(ReadFile(Card() / "mix.asx"), PlaylistText("Mix", true,
                                                       {{"one", "A", "/c/1.mp3", 60},
                                                        {"two", "B", "/c/2.mp3", 50},
                                                        {"z", "A", "/c/gone1.mp3", 0},
                                                        {"y", "B", "/c/gone2.mp3", 0}}));
  catalogue::NameText name;
  // Each further edit starts from the file the last one wrote. Removing takes out "one", and
  // adding puts "b" after "two" but still ahead of the hidden pair.
  Reload();
  ASSERT_EQ(RemoveTitleFromAlbum(Context(), FirstTitle(u"Mix"), name), RewriteResult::Written);
  Reload();
  ASSERT_EQ(AddTitleToAlbum(Context(), FirstTitle(u"Rock"), Album(u"Mix"), name), RewriteResult::Written);
  EXPECT_EQ(ReadFile(Card() / "mix.asx"), PlaylistText("Mix", true,
                                                       {{"two", "B", "/c/2.mp3", 50},
                                                        {"b", "X", "/c/b.mp3", 30},
                                                        {"z", "A", "/c/gone1.mp3", 0},
                                                        {"y", "B", "/c/gone2.mp3", 0}}));
}

// Titles beyond the full title table are not in the catalogue: writing the
// album from it would lose them, so it is refused and the file stays.
TEST_F(AlbumEditingTest, AnAlbumThatLostTitlesToTheFullTableIsNeverRewritten) {
  std::vector<EntryText> many;
  // One row of the title table stays free, so "Rock" gets its first title in and loses its second.
  // The given duration of 20 seconds makes estimates unnecessary.
  for (int i = 0; i < catalogue::MaxTracks - 1; ++i) many.push_back({"t" + std::to_string(i), "", "/c/t.mp3", 20});
  WriteFile(Card() / "mix.asx", PlaylistText("Mix", true, many));  // loaded first
  WriteFile(Card() / "rock.asx", PlaylistText("Rock", false, {{"b", "X", "/c/b.mp3", 30}, {"a", "Y", "/c/a.mp3", 40}}));
  Reload();
  const std::string mix = ReadFile(Card() / "mix.asx"), rock = ReadFile(Card() / "rock.asx");
  catalogue::NameText name;
  EXPECT_EQ(RewriteAlbumInTreeOrder(Context(), FirstTitle(u"Rock"), cat->Albums[0].DisplayName == u"Rock" ? 0 : 1),
            RewriteResult::PartlyLoaded);
  // Adding to the album is refused like sorting it, since both would write "Rock" from its one
  // loaded title.
  EXPECT_EQ(AddTitleToAlbum(Context(), FirstTitle(u"Mix"), Album(u"Rock"), name), RewriteResult::PartlyLoaded);
  EXPECT_EQ(ReadFile(Card() / "mix.asx"), mix);
  EXPECT_EQ(ReadFile(Card() / "rock.asx"), rock);
}

// Entries the reader skipped (indented, in another letter case, as other
// tools write them) and paths longer than one line piece are not in the
// catalogue either: a rewrite would drop them or write an empty path.
TEST_F(AlbumEditingTest, AnAlbumWithLinesTheReaderSkippedIsNeverRewritten) {
  const std::string header = "<Asx Version = \"3.0\" >\n<Param Name = \"ZLDPath\" Value = \"\" />\n";
  // The path has 490 letters besides its folder and extension, which makes the line too long for
  // one piece of the reader.
  const std::string longRef = "<Ref href = \"/c/" + std::string(490, 'p') + ".mp3\"/>\n";
  // The first file has one entry the reader takes, then an indented one and one in lower case. The
  // second has one entry whose path is too long. In both, title "a" has a duration, so the tree
  // has a row to start the edits from.
  const std::string files[] = {
      header + "<Param Name = \"Name\" Value = \"Mix\" />\n<Param Name = \"Korvane\" />\n<Entry>\n<Title>a</Title>\n" +
          "<Duration value = \"00:00:30.000\"/>\n</Entry>\n  <Entry>\n  <Title>b</Title>\n  </Entry>\n"
          "<entry>\n<ref href=\"/c/c.mp3\"/>\n</entry>\n</Asx>",
      header + "<Param Name = \"Name\" Value = \"Mix\" />\n<Param Name = \"Korvane\" />\n<Entry>\n<Title>a</Title>\n" +
          "<Duration value = \"00:00:30.000\"/>\n" + longRef + "</Entry>\n</Asx>",
  };
  for (const auto& file : files) {
    WriteFile(Card() / "mix.asx", file);
    Reload();
    const int mix = cat->Albums[0].DisplayName == u"Mix" ? 0 : 1;
    catalogue::NameText name;
    EXPECT_EQ(RewriteAlbumInTreeOrder(Context(), FirstTitle(u"Mix"), mix), RewriteResult::PartlyLoaded);
    EXPECT_EQ(AddTitleToAlbum(Context(), FirstTitle(u"Rock"), Album(u"Mix"), name), RewriteResult::PartlyLoaded);
    // The answer is PartlyLoaded and not Refused: the title could be chosen, and it is the skipped
    // lines that forbid the rewrite.
    EXPECT_EQ(RemoveTitleFromAlbum(Context(), FirstTitle(u"Mix"), name), RewriteResult::PartlyLoaded);
    EXPECT_EQ(ReadFile(Card() / "mix.asx"), file);
  }
}

TEST_F(AlbumEditingTest, AFullCardLeavesThePlaylistAsItWas) {
  const std::string before = ReadFile(Card() / "mix.asx");
  // In a child with a file size limit below the playlist's size, so every
  // write beyond it fails as on a full card.
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // 64 bytes are fewer than the playlist needs. With SIGXFSZ ignored, a write past the limit
    // returns an error instead of ending the child, so the code's own error path runs. The child
    // leaves through _exit, which runs no destructors and so keeps the parent's temporary folder
    // in place.
    const rlimit limit{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    catalogue::NameText name;
    ::_exit(AddTitleToAlbum(Context(), FirstTitle(u"Rock"), Album(u"Mix"), name) == RewriteResult::Failed ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // The exit code carries the child's verdict: 0 if the edit reported Failed, 1 for any other
  // result.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadFile(Card() / "mix.asx"), before);
  // The failed edit must not leave a half-written temporary file on the card either.
  for (const auto& e : fs::directory_iterator(Card()))
    EXPECT_FALSE(e.path().filename().string().starts_with(".korvane-tmp-")) << e.path();
}

TEST_F(AlbumEditingTest, SingleTitlePlaylistIsMarkedAndNamedAfterText40039) {
  resources::Texts texts;
  const std::u16string path = U16((dir / "temp.asx").string());
  // Title 0 is "one", the first entry of mix.asx, which loads ahead of rock.asx.
  ASSERT_TRUE(WriteSingleTitlePlaylist(*cat, texts, 0, path));
  EXPECT_EQ(ReadFile(dir / "temp.asx"), PlaylistText("CD 1 Tiltle", true, {{"one", "A", "/c/1.mp3", 60}}));
  // The folder "none" does not exist, so the file cannot be created and the call reports false.
  EXPECT_FALSE(WriteSingleTitlePlaylist(*cat, texts, 0, U16((dir / "none" / "temp.asx").string())));
}

TEST_F(AlbumEditingTest, DeleteAlbumFolderTouchesOnlyOnePlainFolderUnderTheRoot) {
  const fs::path outside = dir / "outside";
  fs::create_directories(outside);
  WriteFile(outside / "keep.mp3", "x");
  // A link on the card to a folder elsewhere: following it would delete keep.mp3, which the checks
  // below look for.
  fs::create_symlink(outside, Card() / "link");
  fs::create_directories(Card() / "album" / "sub");
  WriteFile(Card() / "album" / "a.mp3", "a");
  WriteFile(Card() / "album" / "notes.txt", "n");
  fs::create_symlink(outside / "keep.mp3", Card() / "album" / "pointer.mp3");
  const std::u16string root = U16(Card().string());

  // An empty name gives 0. Names that are missing, lead out of the root, name the root itself, go
  // deeper than one level or name a link give -1.
  const struct {
    const char16_t* folder;
    int result;
  } refusals[] = {{u"", 0},           {u"missing", -1}, {u"..", -1},        {u".", -1},
                  {u"album/sub", -1}, {u"link", -1},    {u"../outside", -1}};
  for (const auto& r : refusals) EXPECT_EQ(DeleteAlbumFolder(root, u"*.*", r.folder), r.result) << text::U8(r.folder);
  EXPECT_TRUE(fs::exists(outside / "keep.mp3"));

  // Files and the link go; the link's target and the sub-folder stay, so
  // the folder itself cannot go.
  EXPECT_EQ(DeleteAlbumFolder(root, u"*.*", u"album"), 0);
  EXPECT_FALSE(fs::exists(Card() / "album" / "a.mp3"));
  EXPECT_FALSE(fs::exists(Card() / "album" / "notes.txt"));
  // Asks about the link itself, where exists would follow it to its target.
  EXPECT_FALSE(fs::is_symlink(Card() / "album" / "pointer.mp3"));
  EXPECT_TRUE(fs::exists(outside / "keep.mp3"));
  EXPECT_TRUE(fs::exists(Card() / "album" / "sub"));
  // With the sub-folder out of the way nothing blocks the removal, and one new file shows that
  // emptying and removing happen in the same call.
  fs::remove(Card() / "album" / "sub");
  WriteFile(Card() / "album" / "b.wma", "b");
  EXPECT_EQ(DeleteAlbumFolder(root, u"*.*", u"album"), 1);
  EXPECT_FALSE(fs::exists(Card() / "album"));
}

}  // namespace
}  // namespace korvane::playlists
