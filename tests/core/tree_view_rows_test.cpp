#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "text/cells.h"
#include "text/unicode.h"
#include "ui/text_grid.h"
#include "ui/tree_view.h"

namespace korvane::ui {
namespace {

using text::U16;

// A bare tree (no glyphs, one cell of indentation) drawn on a grid of its
// own size.
class TreeRowsTest : public ::testing::Test {
 protected:
  // Albums "Album A", "Album B"... with the given numbers of titles "A1"...
  void Build(std::initializer_list<int> titles) {
    char16_t letter = u'A';
    for (const int count : titles) {
      const ItemHandle album = tree.InsertItem(kNoItem, std::u16string(u"Album ") + letter, 0, 0);
      for (int t = 1; t <= count; ++t) tree.InsertItem(album, std::u16string(1, letter) + U16(std::to_string(t)), 0, 0);
      ++letter;
    }
  }
  ItemHandle Album(int index) const {
    ItemHandle item = tree.GetNextItem(kNoItem, TreeRelation::Root);
    for (int i = 0; i < index; ++i) item = tree.GetNextItem(item, TreeRelation::Next);
    return item;
  }
  void Draw(int width, int height, bool unicode = true) {
    grid = TextGrid(width, height, unicode);
    tree.SetBounds({0, 0, width, height});
    tree.Draw(grid, true);
  }
  void Press(VirtualKey key) {
    tree.OnKey({key});
    tree.OnKey({key, 0, true});
  }
  // Row `y` without its last column, where the marks go.
  std::string TextOf(int y) const {
    std::u16string row(text::CutToCells(U16(grid.Row(y)), grid.Width() - 1));
    while (!row.empty() && row.back() == u' ') row.pop_back();
    return text::U8(row);
  }
  std::string MarkOf(int y) const {
    const std::u16string row = U16(grid.Row(y));
    const std::u16string_view before = text::CutToCells(row, grid.Width() - 1);
    return text::U8(std::u16string_view(row).substr(before.size()));
  }

  TreeView tree{1};
  TextGrid grid{1, 1};
};

TEST_F(TreeRowsTest, AnAlbumOpenedNearTheBottomScrollsItsTitlesIntoView) {
  // However the album opens: the arrow, the action key, or the refresh and
  // reselection opening it for the user.
  const std::function<void()> opens[] = {
      [this] { Press(vk::Right); },
      [this] { Press(vk::Action); },
      [this] { tree.Expand(Album(5), ExpandAction::Expand); },
  };
  for (std::size_t way = 0; way < std::size(opens); ++way) {
    tree.DeleteAllItems();
    Build({0, 0, 0, 0, 0, 3, 0, 0});
    tree.SelectItem(Album(5));
    Draw(20, 6);
    ASSERT_EQ(TextOf(5), "Album F");  // on the last row, its titles hidden
    opens[way]();
    Draw(20, 6);
    EXPECT_EQ(TextOf(0), "Album D") << way;
    EXPECT_EQ(TextOf(2), "Album F") << way;
    EXPECT_EQ(TextOf(5), " F3") << way;
  }
}

TEST_F(TreeRowsTest, AnAlbumWithMoreTitlesThanRowsComesToTheTopAndStaysInView) {
  Build({2, 9, 1});
  tree.SelectItem(Album(1));
  Draw(20, 5);
  Press(vk::Right);
  Draw(20, 5);
  EXPECT_EQ(TextOf(0), "Album B");
  EXPECT_EQ(TextOf(4), " B4");
  // The caret moving on scrolls as before, one line at a time.
  for (int i = 0; i < 5; ++i) Press(vk::Down);
  Draw(20, 5);
  EXPECT_EQ(TextOf(0), " B1");
  EXPECT_EQ(TextOf(4), " B5");
}

TEST_F(TreeRowsTest, AnAlbumWhoseTitlesAlreadyFitDoesNotMove) {
  Build({2, 2, 2, 0, 0, 0, 0});
  tree.SelectItem(Album(1));
  Draw(20, 4);
  Press(vk::Right);
  Draw(20, 4);
  EXPECT_EQ(TextOf(0), "Album A");
  EXPECT_EQ(TextOf(1), "Album B");
  EXPECT_EQ(TextOf(3), " B2");
}

TEST_F(TreeRowsTest, TheLastColumnMarksLinesAboveAndBelow) {
  Build({0, 0, 0, 0, 0, 0, 0, 0});
  struct Case {
    int caret;  // album under the caret, the tree scrolled to show it
    bool unicode;
    const char* top;
    const char* bottom;
  } cases[] = {
      {0, true, "", "▼"},  {4, true, "▲", "▼"},  {7, true, "▲", ""},
      {0, false, "", "v"}, {4, false, "^", "v"}, {7, false, "^", ""},
  };
  for (const Case& c : cases) {
    tree.SelectItem(Album(0));
    Draw(12, 4, c.unicode);
    tree.SelectItem(Album(c.caret));
    Draw(12, 4, c.unicode);
    EXPECT_EQ(MarkOf(0), c.top) << c.caret << c.unicode;
    EXPECT_EQ(MarkOf(3), c.bottom) << c.caret << c.unicode;
    EXPECT_EQ(MarkOf(1) + MarkOf(2), "") << c.caret;
  }
}

TEST_F(TreeRowsTest, NoMarkAndTheWholeWidthForTextWhenEverythingFits) {
  tree.InsertItem(kNoItem, u"Twelve cells", 0, 0);
  Draw(12, 4);
  EXPECT_EQ(grid.Row(0), "Twelve cells");
  // With lines out of view the text gives the last column to the marks.
  for (int i = 0; i < 4; ++i) tree.InsertItem(kNoItem, u"x", 0, 0);
  Draw(12, 4);
  EXPECT_EQ(grid.Row(0), "Twelve cell");
  EXPECT_EQ(grid.Row(3), "x          ▼");
}

// A title that does not fit is shortened before its duration: the duration
// reads whole at every width where it fits at all.
TEST_F(TreeRowsTest, AKeptTailStaysWholeAndTheTextBeforeItGivesWay) {
  const std::u16string tail = u" (03'25\")";
  struct Case {
    std::u16string title;
    int width;
    bool unicode;
    const char* shown;
  } cases[] = {
      {u"Short", 20, true, "Short (03'25\")"},
      {u"A very long title name", 20, true, "A very lon… (03'25\")"},
      // A cut after a blank or a full stop does not leave it before the mark.
      {u"A very long title name", 17, true, "A very… (03'25\")"},
      {u"Walking Along the Old Harb...", 36, true, "Walking Along the Old Harb… (03'25\")"},
      {u"Walking Along the Old Harb...", 37, true, "Walking Along the Old Harb… (03'25\")"},
      {u"A very long title name", 20, false, "A very l... (03'25\")"},
      {u"A very long title name", 11, true, "A… (03'25\")"},
      {u"A very long title name", 10, true, "… (03'25\")"},
      // No room for the duration: the row is cut at the edge, as any text.
      {u"A very long title name", 8, true, "A very l"},
      // Wide characters take two cells and are never halved.
      {u"東京の夜の長い歌", 19, true, "東京の夜… (03'25\")"},
      {u"東京の夜の長い歌", 20, true, "東京の夜の… (03'25\")"},
      {u"東京の夜の長い歌", 21, true, "東京の夜の… (03'25\")"},
  };
  for (const Case& c : cases) {
    tree.DeleteAllItems();
    const ItemHandle item = tree.InsertItem(kNoItem, c.title + tail, 0, 0);
    tree.KeepTailWhole(item, tail.size());
    Draw(c.width, 1, c.unicode);
    EXPECT_EQ(grid.Row(0), c.shown) << c.width;
    EXPECT_LE(text::CellsOf(U16(grid.Row(0))), c.width);
  }
}

TEST_F(TreeRowsTest, TextWithoutAKeptTailIsCutAtTheEdgeInCells) {
  tree.InsertItem(kNoItem, u"東京の夜の長い歌 (03'25\")", 0, 0);
  Draw(9, 1);
  EXPECT_EQ(grid.Row(0), "東京の夜");  // 8 cells: a ninth would halve の
}

}  // namespace
}  // namespace korvane::ui
