/*
 * Checks how the albums and titles of a catalogue become a tree view, and how ticking items keeps
 * the view and the running totals in step. A test writes rows straight into the catalogue, builds
 * the tree, and then reaches the items through the handles that the build stored in those rows. A
 * tick shows in two places, as a bold item in the view and as a count, a duration and a single
 * title in the catalogue's Totals, and the tests compare both. Rows added after a build have no
 * item until the next one.
 */
#include "catalogue/catalogue_tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "resources/control_ids.h"
#include "resources/icons.h"
#include "text/unicode.h"

namespace korvane::catalogue {
namespace {

using ui::ItemHandle;
using ui::TreeRelation;

class CatalogueTreeTest : public ::testing::Test {
 protected:
  // Fills the first free row and returns its index, which is the count before it grows.
  int AddAlbum(std::u16string_view name, bool marked = false) {
    AlbumRecord& album = cat->Albums[cat->AlbumCount];
    album.DisplayName.Assign(name);
    album.Marked = marked ? 1 : 0;
    return cat->AlbumCount++;
  }
  // The row is filled between BeginTrackRow and CommitTrackRow and counts only after the commit,
  // hence TrackCount - 1. Title rows are numbered through the whole catalogue, not within their
  // album.
  int AddTitle(int album, std::u16string_view title, std::uint32_t duration, std::u16string_view author = u"") {
    TrackRecord& track = BeginTrackRow(*cat, album);
    track.Title.Assign(title);
    track.Author.Assign(author);
    track.Duration = duration;
    CommitTrackRow(*cat);
    return cat->TrackCount - 1;
  }

  ItemHandle Root() const { return view.GetNextItem(ui::kNoItem, TreeRelation::Root); }
  ItemHandle Child(ItemHandle item) const { return view.GetNextItem(item, TreeRelation::Child); }
  ItemHandle Next(ItemHandle item) const { return view.GetNextItem(item, TreeRelation::Next); }
  // Lists the items one level below `parent` in the order shown; kNoItem as parent gives the top
  // level, the albums.
  std::vector<ItemHandle> Children(ItemHandle parent) const {
    std::vector<ItemHandle> items;
    for (auto i = parent == ui::kNoItem ? Root() : Child(parent); i != ui::kNoItem; i = Next(i)) items.push_back(i);
    return items;
  }
  // Read from the row at each call, since a build stores new handles; a title that is not shown
  // has 0.
  ItemHandle TitleItem(int row) const { return cat->Tracks[row].TreeItem; }
  ItemHandle AlbumItem(int row) const { return cat->Albums[row].TreeItem; }
  // ToggleCaretTick works on the item under the caret, so the caret has to be moved there first.
  void Toggle(ItemHandle item) {
    view.SelectItem(item);
    tree.ToggleCaretTick(true);
  }
  const SelectionTotals& Totals() const { return cat->Totals; }

  // `tree` is built from the other two members, so they must stay declared before it: they are
  // then made earlier and destroyed later.
  std::unique_ptr<Catalogue> cat = std::make_unique<Catalogue>();
  ui::TreeView view{resources::control::main_window::kTree};
  CatalogueTree tree{*cat, view};
};

TEST_F(CatalogueTreeTest, MySelectionFirstThenMarkedThenOthersInLoadOrder) {
  AddAlbum(u"Plain A");
  AddAlbum(u"Marked B", true);
  // Added third and marked as well, yet expected first and with an image of its own: the index
  // decides, not the mark.
  cat->MySelectionIndex = AddAlbum(u"My Selection", true);
  AddAlbum(u"Plain C");
  AddAlbum(u"Marked D", true);
  tree.BuildCatalogueTree();

  const struct {
    std::u16string_view text;
    int row;
    int image;
  } expected[] = {{u"My Selection", 2, MySelectionImage},
                  {u"Marked B", 1, MarkedAlbumImage},
                  {u"Marked D", 4, MarkedAlbumImage},
                  {u"Plain A", 0, AlbumImage},
                  {u"Plain C", 3, AlbumImage}};
  const auto roots = Children(ui::kNoItem);
  ASSERT_EQ(roots.size(), std::size(expected));
  for (std::size_t i = 0; i < roots.size(); ++i) {
    EXPECT_EQ(view.ItemText(roots[i]), expected[i].text);
    EXPECT_EQ(view.ItemImage(roots[i]), expected[i].image) << i;
    // The links go both ways and must agree: the item carries the row and the kind, and the row
    // carries the handle. The row is the place in load order, not the position on the screen.
    EXPECT_EQ(view.ItemData(roots[i]), MakeItemData(expected[i].row, ItemKind::Album));
    EXPECT_EQ(AlbumItem(expected[i].row), roots[i]);
  }
}

TEST_F(CatalogueTreeTest, TitlesShowDurationsAndOneAuthorLineAndHideDurationZero) {
  const int album = AddAlbum(u"A");
  // 205 seconds are 3 minutes and 25 seconds, shown as 03'25". The 3845 below are 3600 + 240 + 5,
  // shown with hours as 01h04'05".
  AddTitle(album, u"Intro", 205, u"Élise");
  const int unknown = AddTitle(album, u"Unknown", 0, u"X");
  AddTitle(album, u"Long", 3845);
  cat->Tracks[unknown].TreeItem = 99;  // left from an earlier build
  EXPECT_EQ(tree.BuildCatalogueTree(), 3);

  const auto titles = Children(AlbumItem(album));
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(view.ItemText(titles[0]), u"Intro (03'25\")");
  EXPECT_EQ(view.ItemText(titles[1]), u"Long (01h04'05\")");
  EXPECT_EQ(view.ItemImage(titles[1]), TitleImage);
  // Second among the items but row 2 in the catalogue, as the hidden title keeps row 1.
  EXPECT_EQ(view.ItemData(titles[1]), MakeItemData(2, ItemKind::Title));
  // The build has to clear the old handle, or the hidden title would still point at some item.
  EXPECT_EQ(cat->Tracks[unknown].TreeItem, 0u);

  const struct {
    ItemHandle title;
    std::u16string_view author;
    int row;
  } lines[] = {{titles[0], u"Élise", 0}, {titles[1], u"", 2}};  // an empty author still has its line
  for (const auto& l : lines) {
    const auto authors = Children(l.title);
    ASSERT_EQ(authors.size(), 1u);
    EXPECT_EQ(view.ItemText(authors[0]), l.author);
    EXPECT_EQ(view.ItemImage(authors[0]), AuthorImage);
    EXPECT_EQ(view.ItemData(authors[0]), MakeItemData(l.row, ItemKind::AuthorLine));
  }
  for (const auto item : {AlbumItem(album), titles[0], titles[1]}) {
    EXPECT_FALSE(view.IsBold(item));
    EXPECT_FALSE(view.IsExpanded(item));
  }
}

TEST_F(CatalogueTreeTest, AlbumWithEveryTitleHiddenStillShows) {
  const int album = AddAlbum(u"Silent");
  AddTitle(album, u"a", 0);
  tree.BuildCatalogueTree();
  EXPECT_EQ(Children(ui::kNoItem), std::vector<ItemHandle>{AlbumItem(album)});
  EXPECT_FALSE(view.HasChildren(AlbumItem(album)));
}

TEST_F(CatalogueTreeTest, TickingAnAlbumTicksItsTitlesAndTheirTotals) {
  const int album = AddAlbum(u"A");
  for (const std::uint32_t d : {60u, 120u, 180u}) AddTitle(album, u"t", d);
  tree.BuildCatalogueTree();
  tree.SetTick(AlbumItem(album), true, true);
  EXPECT_EQ(Totals().CheckedCount, 3);
  EXPECT_EQ(Totals().CheckedDuration, 360);
  EXPECT_TRUE(view.IsBold(AlbumItem(album)));
  for (int row = 0; row < 3; ++row) {
    EXPECT_TRUE(view.IsBold(TitleItem(row)));
    EXPECT_FALSE(view.IsBold(Child(TitleItem(row))));  // author lines never change
  }
  tree.SetTick(AlbumItem(album), false, true);
  EXPECT_EQ(Totals().CheckedCount, 0);
  EXPECT_EQ(Totals().CheckedDuration, 0);
  EXPECT_FALSE(view.IsBold(TitleItem(1)));
}

TEST_F(CatalogueTreeTest, TickingTwiceCountsOnce) {
  const int album = AddAlbum(u"A");
  AddTitle(album, u"a", 60);
  AddTitle(album, u"b", 120);
  tree.BuildCatalogueTree();
  // The second call finds the title ticked already. Counted again, it would give 2 titles and 120
  // seconds.
  tree.SetTick(TitleItem(0), true, false);
  tree.SetTick(TitleItem(0), true, false);
  EXPECT_EQ(Totals().CheckedCount, 1);
  tree.SetTick(AlbumItem(album), true, true);  // grows only by the other title
  EXPECT_EQ(Totals().CheckedCount, 2);
  EXPECT_EQ(Totals().CheckedDuration, 180);
  // The first call takes 120 from 180 and leaves 60; the second must take nothing more.
  tree.SetTick(TitleItem(1), false, false);
  tree.SetTick(TitleItem(1), false, false);
  EXPECT_EQ(Totals().CheckedCount, 1);
  EXPECT_EQ(Totals().CheckedDuration, 60);
}

TEST_F(CatalogueTreeTest, AnAlbumsBoldStateIsItsOwn) {
  const int album = AddAlbum(u"A");
  AddTitle(album, u"a", 60);
  AddTitle(album, u"b", 120);
  tree.BuildCatalogueTree();
  tree.SetTick(AlbumItem(album), true, true);
  // Both titles were ticked through the album, so these toggles untick them and the duration falls
  // from 180 to 120 and then to 0. The album's bold state is not worked out from its titles and
  // stays.
  Toggle(TitleItem(0));
  Toggle(TitleItem(1));
  EXPECT_EQ(Totals().CheckedCount, 0);
  EXPECT_TRUE(view.IsBold(AlbumItem(album)));
  Toggle(AlbumItem(album));  // unticks, as it was bold, and changes no total
  EXPECT_FALSE(view.IsBold(AlbumItem(album)));
  EXPECT_EQ(Totals().CheckedCount, 0);
  EXPECT_EQ(Totals().CheckedDuration, 0);
}

TEST_F(CatalogueTreeTest, SingleCheckedNamesOnlyATitleTickedWhileNoneWas) {
  const int album = AddAlbum(u"A");
  AddTitle(album, u"a", 60);
  AddTitle(album, u"b", 120);
  tree.BuildCatalogueTree();

  Toggle(TitleItem(0));
  EXPECT_EQ(Totals().SingleChecked, TitleItem(0));
  // Going from one ticked title to two clears the single title; it does not move on to the newer
  // one.
  Toggle(TitleItem(1));
  EXPECT_EQ(Totals().SingleChecked, 0u);
  EXPECT_EQ(Totals().CheckedCount, 2);

  tree.SetAllTicks(false);
  Toggle(AlbumItem(album));
  EXPECT_EQ(Totals().SingleChecked, 0u);  // an album never is one
  EXPECT_EQ(Totals().CheckedCount, 2);

  tree.SetAllTicks(false);
  Toggle(TitleItem(1));
  EXPECT_EQ(Totals().SingleChecked, TitleItem(1));
  Toggle(Child(TitleItem(0)));  // an author line: nothing changes but the single title
  EXPECT_EQ(Totals().SingleChecked, 0u);
  EXPECT_EQ(Totals().CheckedCount, 1);
  EXPECT_FALSE(view.IsBold(Child(TitleItem(0))));

  // Title 1 is still ticked, so the first toggle unticks it. The second then ticks title 0 while
  // no other is ticked, which makes it the single title.
  Toggle(TitleItem(1));
  Toggle(TitleItem(0));
  ASSERT_EQ(Totals().SingleChecked, TitleItem(0));
  view.SelectItem(ui::kNoItem);
  tree.ToggleCaretTick(true);  // no caret: nothing at all happens
  EXPECT_EQ(Totals().SingleChecked, TitleItem(0));
  EXPECT_EQ(Totals().CheckedCount, 1);
}

TEST_F(CatalogueTreeTest, SelectAllTicksEveryShownTitleMySelectionIncluded) {
  cat->MySelectionIndex = AddAlbum(u"My Selection", true);
  const int other = AddAlbum(u"B");
  AddTitle(cat->MySelectionIndex, u"s", 30);
  AddTitle(other, u"b", 60);
  AddTitle(other, u"hidden", 0);
  tree.BuildCatalogueTree();
  // Gives SingleChecked a value that SetAllTicks must clear, and leaves one title ticked
  // beforehand, which must not be counted twice: 30 + 60 makes 90 for two titles.
  Toggle(TitleItem(1));
  ASSERT_NE(Totals().SingleChecked, 0u);

  tree.SetAllTicks(true);
  EXPECT_EQ(Totals().CheckedCount, 2);
  EXPECT_EQ(Totals().CheckedDuration, 90);
  EXPECT_EQ(Totals().SingleChecked, 0u);
  EXPECT_TRUE(view.IsBold(AlbumItem(cat->MySelectionIndex)));
  tree.SetAllTicks(false);
  EXPECT_EQ(Totals().CheckedCount, 0);
  EXPECT_EQ(Totals().CheckedDuration, 0);
  EXPECT_FALSE(view.IsBold(AlbumItem(other)));
}

TEST_F(CatalogueTreeTest, ReselectByNameOpensTheFirstAlbumOfExactlyThatName) {
  const int first = AddAlbum(u"Blue");
  AddTitle(first, u"Blue", 60);  // a title with the name is not an album
  AddAlbum(u"blue");
  const int twin = AddAlbum(u"Blue");
  tree.BuildCatalogueTree();
  const auto caret = [&] { return view.GetNextItem(ui::kNoItem, TreeRelation::Caret); };

  // The caret starts on the later twin, so a miss shows as a caret that stays and the hit as one
  // that moves to the first. The misses are another case, a beginning only, a blank too many and
  // an absent name.
  view.SelectItem(AlbumItem(twin));
  for (const std::u16string_view miss : {u"BLUE", u"Blu", u"Blue ", u"Green"}) {
    tree.ReselectByName(miss);
    EXPECT_EQ(caret(), AlbumItem(twin)) << text::U8(miss);
  }
  tree.ReselectByName(u"Blue");
  EXPECT_EQ(caret(), AlbumItem(first));
  EXPECT_TRUE(view.IsExpanded(AlbumItem(first)));
  EXPECT_FALSE(view.IsExpanded(AlbumItem(twin)));
}

TEST_F(CatalogueTreeTest, InitEmptiesTheCatalogueAndARebuildClearsTicks) {
  const int album = AddAlbum(u"A");
  AddTitle(album, u"a", 60);
  tree.BuildCatalogueTree();
  tree.SetTick(AlbumItem(album), true, true);
  ResetCatalogue(*cat);
  // Resetting leaves the contents of the rows, so raising the counts by hand brings the album and
  // its title back. The 3 items counted below are the album, the title and its author line; with a
  // duration of 0 the title would not show.
  cat->AlbumCount = 1;
  cat->TrackCount = 1;
  tree.BuildCatalogueTree();
  EXPECT_FALSE(view.IsBold(AlbumItem(album)));
  EXPECT_FALSE(view.IsBold(TitleItem(0)));
  EXPECT_EQ(view.Count(), 3u);

  // Values unlike those of an empty catalogue, so that the checks prove the reset; -1 stands for
  // no My Selection album.
  cat->MySelectionIndex = 0;
  cat->Totals = {2, 30, 7};
  tree.InitCatalogueTree();
  EXPECT_EQ(cat->AlbumCount, 0);
  EXPECT_EQ(cat->MySelectionIndex, -1);
  EXPECT_EQ(cat->Totals.CheckedCount, 0);
}

TEST(CatalogueIcons, EveryImageHasOneCellGlyphAndAnAsciiStandIn) {
  for (const int id : {137, 139, 134, 151, 148}) {
    const auto glyph = resources::LoadIcon(id);
    // An assertion that ends the test, because the glyph is read through right after.
    ASSERT_TRUE(glyph) << id;
    EXPECT_EQ(glyph->unicode.size(), 1u) << id;
    ASSERT_EQ(glyph->ascii.size(), 1u) << id;
    EXPECT_TRUE(glyph->ascii[0] > u' ' && glyph->ascii[0] < 0x7F) << id;
  }
  EXPECT_FALSE(resources::LoadIcon(1));
}

}  // namespace
}  // namespace korvane::catalogue
