/*
 * Checks that an album whose playlist names paths of another mount point is stored with working
 * paths after a rewrite. Each pass writes the same stale playlist to a card folder, scans it into
 * a catalogue, builds the tree, runs one editing function and compares the whole file with the
 * expected text. The edits read the tree, so it must be built from the scan before they run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "catalogue/album_loader.h"
#include "catalogue/catalogue_tree.h"
#include "playlist_text.h"
#include "playlists/album_editing.h"
#include "resources/control_ids.h"
#include "temp_dir.h"
#include "text/unicode.h"
#include "tree_items.h"

namespace korvane::playlists {
namespace {

namespace fs = std::filesystem;
using testing::PlaylistText;
using testing::ReadFile;
using testing::WriteFile;
using text::U16;

// A card that was mounted elsewhere when its album was written: every
// rewrite of the album stores the paths its titles have on the card now,
// and the titles whose files are nowhere keep their hrefs.
TEST(MovedCardRewrite, EveryRewriteStoresThePathsThatWork) {
  const testing::TempDir dir;
  const fs::path card = dir / "run/media/bob/CARD";
  // This folder is never created, so no href that starts with it leads to a file.
  const std::string old = (dir / "media/ann/CARD").string();
  for (const char* file : {"Rock/a.mp3", "Rock/Live/b.mp3"}) {
    fs::create_directories((card / file).parent_path());
    WriteFile(card / file, "audio");
  }
  // Title b stands before a on purpose: the sort then has something to change, and the removal of
  // the first title takes b.
  const std::string written = PlaylistText("Rock", true,
                                           {{"b", "X", old + "/Rock/Live/b.mp3", 20},
                                            {"a", "X", old + "/Rock/a.mp3", 10},
                                            {"gone", "X", old + "/Rock/gone.mp3", 30}});
  const std::string a = (card / "Rock/a.mp3").string(), b = (card / "Rock/Live/b.mp3").string();
  const struct {
    const char* name;
    RewriteResult (*rewrite)(const EditContext&, ui::TreeView&);
    std::string now;
  } rewrites[] = {
      {"sort",
       [](const EditContext& context, ui::TreeView& tree) {
         // Sorts only the tree; the call after it carries the new order, a, b, gone, into the
         // file.
         tree.SortChildren(testing::AlbumItem(tree, u"Rock"));
         return RewriteAlbumInTreeOrder(context, testing::FirstTitle(tree, u"Rock"), 0);
       },
       PlaylistText("Rock", true, {{"a", "X", a, 10}, {"b", "X", b, 20}, {"gone", "X", old + "/Rock/gone.mp3", 30}})},
      {"remove",
       [](const EditContext& context, ui::TreeView& tree) {
         catalogue::NameText name;
         // The tree still has the written order here, so b goes, and a gets its new path although
         // it was not the title edited.
         return RemoveTitleFromAlbum(context, testing::FirstTitle(tree, u"Rock"), name);
       },
       PlaylistText("Rock", true, {{"a", "X", a, 10}, {"gone", "X", old + "/Rock/gone.mp3", 30}})},
  };
  for (const auto& r : rewrites) {
    // The previous pass rewrote this file, so each edit needs the stale text put back first.
    WriteFile(card / "rock.asx", written);
    auto cat = std::make_unique<catalogue::Catalogue>();
    ui::TreeView tree(resources::control::main_window::kTree);
    catalogue::CatalogueTree shown(*cat, tree);
    shown.InitCatalogueTree();
    catalogue::NoDurationEstimates none;
    catalogue::ScanStorageRoot({*cat, none, u"My Selection"}, U16(card.string()));
    shown.BuildCatalogueTree();
    ASSERT_EQ(r.rewrite({*cat, shown}, tree), RewriteResult::Written) << r.name;
    EXPECT_EQ(ReadFile(card / "rock.asx"), r.now) << r.name;
  }
}

}  // namespace
}  // namespace korvane::playlists
