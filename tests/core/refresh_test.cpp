/*
 * Checks how a catalogue refresh rebuilds the tree and brings the status line (ticked titles,
 * their duration, free space) up to date. The fixture ties real playlist files in a temporary card
 * directory, a catalogue, its tree view and three status texts together in one RefreshContext. Two
 * callbacks in that context answer the free-space query and count the focus requests, so tests can
 * see when they ran. Albums are written before the refresh that has to find them, and freeBytes
 * and ticks are set before the call under test.
 */
#include "catalogue/refresh.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <memory>
#include <string>

#include "core/playlist_text.h"
#include "core/temp_dir.h"
#include "resources/control_ids.h"
#include "text/unicode.h"
#include "ui/static_text.h"

namespace korvane::catalogue {
namespace {

using testing::PlaylistText;
using testing::TempDir;
using testing::WriteFile;
using text::U16;

TEST(FreeSpace, ThresholdsArePowersOfTenAndDivisorsPowersOfTwo) {
  // Results carry three significant digits without trailing zeros. 999999 bytes are 976.56 units
  // of 1024, shown as 977 K, while 1000000 already moves to the next unit: 1000000 / 1048576 =
  // 0.954 M.
  const struct {
    std::uint64_t bytes;
    const char16_t* text;
  } cases[] = {
      {0, u"0 o"},           {999, u"999 o"},      {1000, u"0.977 K"},  {512000, u"500 K"},   {999999, u"977 K"},
      {1000000, u"0.954 M"}, {1638400, u"1.56 M"}, {52428800, u"50 M"}, {1073741824, u"1 G"},  // 1024 M: past 999 M the
                                                                                               // next unit, never the
                                                                                               // exponent form
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFreeSpace(c.bytes), c.text) << c.bytes;
}

TEST(FreeSpace, DecimalPointWhateverTheLocale) {
  const char* comma = nullptr;
  // setlocale returns null and changes nothing for a name the system lacks, so the loop stops with
  // the first installed locale in force.
  for (const char* name : {"fr_FR.UTF-8", "de_DE.UTF-8", "fr_FR.utf8", "de_DE.utf8", "fr_FR", "de_DE"})
    if (std::setlocale(LC_ALL, name)) {
      comma = name;
      break;
    }
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
  const std::u16string shown = FormatFreeSpace(1638400);
  // The locale belongs to the whole process, so it is put back as soon as the text is taken.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(shown, u"1.56 M") << comma;
}

// The free-space text, noting the low-space flag at the moment it changes:
// the repaint that a new text causes must already see the new colour.
class FreeSpaceText : public ui::StaticText {
 public:
  explicit FreeSpaceText(const bool& lowSpace)
      : StaticText(resources::control::main_window::kFreeSpace, ui::Align::Left), lowSpace_(lowSpace) {}
  // The flag is read before the text is passed on. Without a call the member keeps its last value,
  // so checking it can also show that the text was set again.
  void SetText(std::u16string_view text) override {
    lowSpaceAtChange = lowSpace_;
    StaticText::SetText(text);
  }
  bool lowSpaceAtChange = false;

 private:
  const bool& lowSpace_;
};

class RefreshTest : public ::testing::Test {
 protected:
  // Two titles of 60 and 120 seconds: ticking one such album adds 2 titles and 3 minutes to the
  // status line.
  void Album(const std::string& file, const std::string& name, bool marked = false) {
    WriteFile(card / file, PlaylistText(name, marked, {{"One", "A", "/c/1.mp3", 60}, {"Two", "B", "/c/2.mp3", 120}}));
  }

  ui::ItemHandle Caret() const { return view.GetNextItem(ui::kNoItem, ui::TreeRelation::Caret); }
  ui::ItemHandle FirstAlbum() const { return view.GetNextItem(ui::kNoItem, ui::TreeRelation::Root); }

  // Ticks everything and leaves old texts in the status line, as before a
  // command that rewrites a playlist.
  void TickAll() {
    tree.SetAllTicks(true);
    UpdateStatusLine(context);
    // A fatal assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(count.Text(), u"0");
  }

  void ExpectClearedStatus() const {
    EXPECT_EQ(count.Text(), u"0");
    EXPECT_EQ(duration.Text(), u"00'00\"");
    EXPECT_EQ(freeSpace.Text(), u"50 M");
    EXPECT_FALSE(lowSpace);
  }

  // Declaration order matters from here on: root, load, tree, freeSpace and context are each built
  // from members declared above them.
  TempDir card;
  std::u16string root = U16(card.Path().string());
  std::unique_ptr<Catalogue> cat = std::make_unique<Catalogue>();
  NoDurationEstimates estimator;
  LoadContext load{*cat, estimator, u"My Selection"};
  ui::TreeView view{resources::control::main_window::kTree};
  CatalogueTree tree{*cat, view};
  // Starts as true, so a check for false shows that the flag was really written.
  bool lowSpace = true;
  ui::StaticText count{resources::control::main_window::kCount, ui::Align::Left},
      duration{resources::control::main_window::kDuration, ui::Align::Left};
  FreeSpaceText freeSpace{lowSpace};
  std::uint64_t freeBytes = 52428800;
  std::u16string askedFreeSpaceOf;
  // Starts as true, so a refresh that never asks for the free space fails the check for false.
  bool drawnDuringUpdate = true;
  int focused = 0;
  RefreshContext context{tree,
                         {count, duration, freeSpace},
                         load,
                         root,
                         [this](std::u16string_view path) {
                           askedFreeSpaceOf = path;
                           drawnDuringUpdate = view.Redraws();
                           return freeBytes;
                         },
                         [this] { ++focused; },
                         lowSpace};
};

TEST_F(RefreshTest, StatusLineShowsTicksAndLowSpaceBeforeItsText) {
  // 154000 bytes is the last amount that counts as low. Both sides of the limit round to 150 K
  // (154000 / 1024 = 150.4), so the text must be set even when it reads the same, or
  // lowSpaceAtChange would keep the value of the case before.
  const struct {
    std::uint64_t bytes;
    bool low;
    const char16_t* text;
  } cases[] = {{154000, true, u"150 K"}, {154001, false, u"150 K"}, {0, true, u"0 o"}};  // 0: the query failed
  Album("a.asx", "A");
  RefreshCatalogue(context, false);
  tree.SetAllTicks(true);
  for (const auto& c : cases) {
    freeBytes = c.bytes;
    UpdateStatusLine(context);
    EXPECT_EQ(lowSpace, c.low) << c.bytes;
    EXPECT_EQ(freeSpace.lowSpaceAtChange, c.low) << c.bytes;
    EXPECT_EQ(freeSpace.Text(), c.text) << c.bytes;
  }
  EXPECT_EQ(count.Text(), u"2");
  EXPECT_EQ(duration.Text(), u"03'00\"");
  EXPECT_EQ(askedFreeSpaceOf, root);
}

TEST_F(RefreshTest, RefreshClearsTicksPlacesTheCaretAndFocusesTheTree) {
  Album("a.asx", "A");
  Album("b.asx", "B");
  EXPECT_EQ(RefreshCatalogue(context, false), 2);
  TickAll();
  // The first refresh has already asked for the focus; only the second one is to be counted.
  focused = 0;
  EXPECT_EQ(RefreshCatalogue(context, false), 2);
  EXPECT_EQ(Caret(), FirstAlbum());
  EXPECT_EQ(view.ItemText(Caret()), u"A");
  EXPECT_EQ(cat->Totals.CheckedCount, 0);
  EXPECT_FALSE(view.IsBold(FirstAlbum()));
  ExpectClearedStatus();
  EXPECT_FALSE(drawnDuringUpdate);  // the tree was not drawn halfway
  EXPECT_TRUE(view.Redraws());
  EXPECT_EQ(focused, 1);
}

TEST_F(RefreshTest, OpeningMySelectionWithoutOneActsAsAPlainRefresh) {
  // Marked, but not named My Selection: the mark alone does not make an album the one to open.
  Album("a.asx", "A", true);
  Album("b.asx", "B");
  RefreshCatalogue(context, false);
  TickAll();
  focused = 0;
  EXPECT_EQ(RefreshCatalogue(context, true), 2);
  EXPECT_EQ(Caret(), FirstAlbum());
  EXPECT_FALSE(view.IsExpanded(FirstAlbum()));
  ExpectClearedStatus();
  EXPECT_EQ(focused, 1);
}

TEST_F(RefreshTest, OpeningMySelectionSelectsItAndStillUpdatesTheStatusLine) {
  Album("a.asx", "A");
  Album("sel.asx", "My Selection", true);
  RefreshCatalogue(context, false);
  TickAll();
  focused = 0;
  EXPECT_EQ(RefreshCatalogue(context, true), 2);
  const ui::ItemHandle mySelection = GetMySelectionItem(*cat);
  // My Selection stands first in the tree, ahead of album A.
  EXPECT_EQ(mySelection, FirstAlbum());
  EXPECT_EQ(Caret(), mySelection);
  EXPECT_TRUE(view.IsExpanded(mySelection));
  ExpectClearedStatus();  // not the totals from before the refresh
  EXPECT_TRUE(view.Redraws());
  EXPECT_EQ(focused, 0);  // the focus stays where it was
}

TEST_F(RefreshTest, EmptyCardLeavesNoCaretAndShowsZeroTitles) {
  // With no album written the refresh returns 0, the number of albums, and zero free bytes must
  // leave the low-space flag set.
  freeBytes = 0;
  EXPECT_EQ(RefreshCatalogue(context, false), 0);
  EXPECT_EQ(Caret(), ui::kNoItem);
  EXPECT_EQ(view.Count(), 0u);
  EXPECT_EQ(count.Text(), u"0");
  EXPECT_EQ(duration.Text(), u"00'00\"");
  EXPECT_EQ(freeSpace.Text(), u"0 o");
  EXPECT_TRUE(lowSpace);
  EXPECT_TRUE(view.Redraws());
}

}  // namespace
}  // namespace korvane::catalogue
