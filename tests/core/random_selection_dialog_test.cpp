/*
 * Runs the random selection dialog on a simulated screen, over a small card of three playlists,
 * and checks its layout, its focus order, its number boxes and the selection file it writes. Keys
 * and checks are queued as events first; RunModal then works through them until the dialog ends
 * and returns the command that ended it. Checks on the controls therefore run inside queued
 * callbacks, while checks on MySelection.asx come after the dialog has closed. Loops over several
 * cases share one card, so each case finds the file the one before it left.
 */
#include "dialogs/random_selection_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/catalogue_tree.h"
#include "core/app_on_card.h"
#include "playlists/selection.h"
#include "resources/commands.h"
#include "resources/control_ids.h"
#include "ui/list_box.h"
#include "ui/tree_view.h"

namespace korvane::dialogs {
namespace {

using Titles = std::vector<std::string>;
using ui::vk::Back;
using ui::vk::Down;
using ui::vk::Left;
using ui::vk::Right;
using ui::vk::SoftLeft;
using ui::vk::SoftRight;

namespace id = resources::control::random_selection;
// RunModal returns the id of the command that ended the dialog, so these two tell the Generate key
// from the Close key.
constexpr int kGenerated = static_cast<int>(resources::command::kConfirm);
constexpr int kClosed = static_cast<int>(resources::command::kCancel);

// A list box row on a 40-cell screen: the arrows at both edges.
std::string ListRow(const std::u16string& entry) {
  // Two cells for the left arrow and its space, 37 for the text and one for the right arrow make
  // 40. "All Albums" has 10 characters and gets 27 spaces. The padding counts UTF-16 units and not
  // UTF-8 bytes, so an accented letter takes one cell; an entry may have 37 units at most.
  return "‹ " + text::U8(entry) + std::string(37 - entry.size(), ' ') + "›";
}

// The boxes' row on that screen: the count, or the hours, the colon and the
// minutes, each number box with the arrows of its spinner.
constexpr const char* kCountRow = "                         ‹ 12         ›";
constexpr const char* kDurationRow = "                  ‹   00  › : ‹ 30    ›";

// Blue is generated; Mix and the previous "My Selection" are marked.
class RandomSelectionDialogTest : public ::testing::Test, public testing::AppOnCard {
 protected:
  // Load comes last so that the catalogue holds all three playlists. The durations are chosen for
  // the sums in the tests: 205 s and 60 s against 5400 s make it plain which titles were drawn.
  RandomSelectionDialogTest() {
    Album("a.asx", "Blue", false, {{"Intro", 205}, {"Outro", 60}});
    Album("b.asx", "Mix", true, {{"Alone", 5400}});  // 1 h 30
    Album("MySelection.asx", "My Selection", true, {{"Old", 100}});
    Load();
  }

  // Runs a fresh dialog through the keys `script` adds; returns its result.
  // The dialog sees the catalogue as `tree` shows it (its ticks).
  int RunWith(const std::function<void(RandomSelectionDialog&)>& script) {
    // The script has to queue its events before RunModal, which does not return until one of them
    // ends the dialog. Each run gets a new screen and a new dialog, so nothing typed in one case
    // carries over to the next.
    RandomSelectionDialog dialog{NewScreen(), *app, &tree};
    script(dialog);
    return screen->ui.RunModal(dialog);
  }
  // Runs `keys`, checks the dialog with `check`, then cancels it.
  void CheckAfter(const std::function<void()>& keys, const std::function<void(RandomSelectionDialog&)>& check) {
    // A dialog that ended too soon would skip the check without a word; this flag turns that into
    // a failure. The cancel afterwards ends the dialog without generating, so the card stays as it
    // was.
    bool checked = false;
    RunWith([&](RandomSelectionDialog& dialog) {
      keys();
      Events().Then([&] {
        check(dialog);
        checked = true;
        dialog.SendCommand(ui::IdCancel);
      });
    });
    EXPECT_TRUE(checked) << "the dialog ended before the check";
  }
  static std::string Box(const RandomSelectionDialog& dialog, int id) { return text::U8(dialog.Item(id)->Text()); }
  Titles Selection() {
    Titles titles = TitlesOf("MySelection.asx");
    // Titles are drawn at random, so they are sorted to compare what was chosen and not in which
    // order.
    std::sort(titles.begin(), titles.end());
    return titles;
  }
  void Repeat(ui::VirtualKey key, int times) {
    for (int i = 0; i < times; ++i) Events().Press(key);
  }
  // Ticks the titles named, as the main window's tree shows them.
  void Tick(const Titles& titles) {
    // Must come before the ticks: the tree item of each track, which SetTick needs, belongs to the
    // tree built here.
    tree.BuildCatalogueTree();
    const catalogue::Catalogue& cat = *app->catalogue;
    for (const auto& title : titles)
      for (int row = 0; row < cat.TrackCount; ++row)
        if (cat.Tracks[row].Title == text::U16(title)) tree.SetTick(cat.Tracks[row].TreeItem, true, false);
  }
  // Puts the focus on list `id`, then steps it with Right, as a user
  // would, to the entry captioned `caption`; a resize, which changes
  // nothing, then draws the screen again.
  void Choose(int id, std::u16string caption) {
    Focus(id);
    // Runs once the dialog is open, as the entries do not exist earlier. The caption is captured
    // by value because Choose has returned by then. The loop is bounded by the number of entries,
    // so a caption that is not in the list ends in the failed check below and not in an endless
    // search.
    Events().Then([this, id, caption] {
      ui::Dialog& dialog = *screen->ui.Stack().back();
      auto& list = *dialog.ItemAs<ui::ListBox>(id);
      for (int i = 0; i < list.Count() && list.ItemText(list.CurSel()) != caption; ++i) list.OnKey(ui::KeyEvent{Right});
      EXPECT_EQ(list.ItemText(list.CurSel()), caption) << "no entry " << text::U8(caption) << " in " << id;
    });
    Events().Resize();
  }

  // Declared before the tree, which is constructed from it, since members are built in this order.
  // The base with `app` is built earlier still, so its catalogue is there for the tree to use.
  ui::TreeView treeView{resources::control::main_window::kTree};
  catalogue::CatalogueTree tree{*app->catalogue, treeView};
};

TEST_F(RandomSelectionDialogTest, FirstScreenInBothLanguages) {
  const struct {
    std::int32_t offset;
    std::vector<std::string> rows;  // 0 to 4, then the soft keys
  } cases[] = {
      {resources::FrenchOffset,
       {" Sélection Aléatoire", ListRow(u"Tous les albums"), ListRow(u"Nombre de titres"), "", kCountRow,
        " Générer                         Fermer"}},
      {resources::EnglishOffset,
       {" Random Selection", ListRow(u"All Albums"), ListRow(u"Number of titles"), "", kCountRow,
        " Generate                         Close"}},
  };
  for (const auto& c : cases) {
    SetLanguage(c.offset);
    CheckAfter([] {},
               [&](RandomSelectionDialog& dialog) {
                 // The first five strings are rows 0 to 4 of the screen. The sixth holds the soft
                 // keys and is compared with row 19, the bottom one.
                 for (int y = 0; y < 5; ++y) EXPECT_EQ(Row(y), c.rows[static_cast<std::size_t>(y)]) << Screen();
                 EXPECT_EQ(Row(19), c.rows.back());
                 EXPECT_EQ(dialog.Focus()->Id(), id::kMode);  // below the album list, yet first
                 EXPECT_EQ(app->activeDialog, &dialog);
               });
  }
}

// The mode list has the focus when the dialog opens, so Right changes the mode without moving
// there first. The third run goes forth and back, to show that the boxes of the mode just left are
// hidden again.
TEST_F(RandomSelectionDialogTest, ModeListShowsTheBoxesOfItsModeOnly) {
  CheckAfter([] {},
             [&](RandomSelectionDialog& dialog) {
               for (int control : {id::kCount, id::kCountSpin}) EXPECT_TRUE(dialog.Item(control)->Visible()) << control;
               for (int control : {id::kHours, id::kHoursSpin, id::kColon, id::kMinutes, id::kMinutesSpin})
                 EXPECT_FALSE(dialog.Item(control)->Visible()) << control;
             });
  CheckAfter([&] { Events().Press(Right); },
             [&](RandomSelectionDialog& dialog) {
               EXPECT_EQ(Row(2), ListRow(u"Approximate duration (hh:mm)"));
               EXPECT_EQ(Row(4), kDurationRow);
               for (int control : {id::kCount, id::kCountSpin})
                 EXPECT_FALSE(dialog.Item(control)->Visible()) << control;
               for (int control : {id::kHours, id::kHoursSpin, id::kColon, id::kMinutes, id::kMinutesSpin})
                 EXPECT_TRUE(dialog.Item(control)->Visible()) << control;
             });
  CheckAfter([&] { Events().Press(Right).Press(Left); },
             [&](RandomSelectionDialog& dialog) {
               EXPECT_EQ(Row(4), kCountRow);
               EXPECT_TRUE(dialog.Item(id::kCount)->Visible());
               EXPECT_FALSE(dialog.Item(id::kMinutes)->Visible());
             });
}

// Each list starts after the mode list and ends there, so the whole round is walked. In a duration
// mode minutes come before hours, against their order on screen, and the spinners are not stops of
// their own.
TEST_F(RandomSelectionDialogTest, FocusGoesModeCountMinutesHoursAlbumSkippingHiddenBoxes) {
  const struct {
    int modeSteps;
    std::vector<int> order;
  } cases[] = {{0, {id::kCount, id::kAlbums, id::kMode}}, {1, {id::kMinutes, id::kHours, id::kAlbums, id::kMode}}};
  for (const auto& c : cases) {
    RunWith([&](RandomSelectionDialog& dialog) {
      Repeat(Right, c.modeSteps);
      // Every press has its own check behind it, as the focus moves only when the key is handled.
      // The id is copied into the callback because the loop variable is gone when the callback
      // runs.
      for (int id : c.order) Events().Press(Down).Then([&dialog, id] { EXPECT_EQ(dialog.Focus()->Id(), id); });
      Events().Then([&dialog] { dialog.SendCommand(ui::IdCancel); });
    });
  }
}

// The boxes start at 12, 00 and 30, and steps beyond a limit stop there. For the count, 12 - 20
// ends at 1 and 12 + 495 at 500. Hours run from 00 to 100. For the minutes, 30 + 40 ends at 60, 30
// - 35 at 00, and 30 - 21 shows as 09 with its leading zero.
TEST_F(RandomSelectionDialogTest, SpinnersStepWithinTheirRangesAndHoursAndMinutesKeepTwoDigits) {
  const struct {
    int modeSteps;
    ui::VirtualKey key;
    int presses;
    int box;
    std::string shown;
  } cases[] = {
      {0, Right, 1, id::kCount, "13"},    {0, Left, 20, id::kCount, "1"},    {0, Right, 495, id::kCount, "500"},
      {1, Left, 1, id::kHours, "00"},     {1, Right, 5, id::kHours, "05"},   {1, Right, 130, id::kHours, "100"},
      {1, Right, 40, id::kMinutes, "60"}, {1, Left, 35, id::kMinutes, "00"}, {1, Left, 21, id::kMinutes, "09"},
  };
  for (const auto& c : cases) {
    CheckAfter(
        [&] {
          Repeat(Right, c.modeSteps);
          // Comes after the mode steps, since the hours and minutes boxes are hidden until a
          // duration mode is chosen.
          Focus(c.box);
          Repeat(c.key, c.presses);
        },
        [&](RandomSelectionDialog& dialog) { EXPECT_EQ(Box(dialog, c.box), c.shown) << c.box << " " << c.presses; });
  }
}

TEST_F(RandomSelectionDialogTest, AlbumListOffersAllAlbumsThenEveryAlbumButMySelection) {
  CheckAfter([] {},
             [&](RandomSelectionDialog& dialog) {
               const auto& albums = *dialog.ItemAs<ui::ListBox>(id::kAlbums);
               ASSERT_EQ(albums.Count(), 3);
               const std::u16string texts[] = {u"All Albums", u"Blue", u"Mix"};
               for (int i = 0; i < 3; ++i) {
                 EXPECT_EQ(albums.ItemText(i), texts[i]);
                 // AllAlbums is -1, so the data of the entries runs -1, 0, 1, the latter two being
                 // the catalogue rows of Blue and Mix.
                 EXPECT_EQ(albums.ItemData(i), i - 1);  // AllAlbums, then the rows
               }
             });
}

TEST_F(RandomSelectionDialogTest, AlbumListOffersTheTickedTitlesFirstOnlyWhenTitlesAreTicked) {
  const struct {
    Titles ticked;
    std::vector<std::u16string> texts;
    std::vector<int> data;
  } cases[] = {
      {{}, {u"All Albums", u"Blue", u"Mix"}, {playlists::AllAlbums, 0, 1}},
      {{"Outro", "Alone"},
       {u"Ticked titles", u"All Albums", u"Blue", u"Mix"},
       {playlists::TickedTitles, playlists::AllAlbums, 0, 1}},
  };
  for (const auto& c : cases) {
    // The first case ticks nothing and only builds the tree, so it shows that a tree without ticks
    // does not bring the extra entry.
    Tick(c.ticked);
    CheckAfter([] {},
               [&](RandomSelectionDialog& dialog) {
                 const auto& albums = *dialog.ItemAs<ui::ListBox>(id::kAlbums);
                 ASSERT_EQ(albums.Count(), static_cast<int>(c.texts.size()));
                 for (int i = 0; i < albums.Count(); ++i) {
                   EXPECT_EQ(albums.ItemText(i), c.texts[static_cast<std::size_t>(i)]);
                   EXPECT_EQ(albums.ItemData(i), c.data[static_cast<std::size_t>(i)]);
                 }
                 // Generating at once draws from all albums, as without ticks.
                 EXPECT_EQ(Row(1), ListRow(u"All Albums"));
               });
  }
  // The ticks of the last case are still set, so the entry is offered under its French caption
  // too.
  SetLanguage(resources::FrenchOffset);
  CheckAfter([&] { Choose(id::kAlbums, u"Titres cochés"); },
             [&](RandomSelectionDialog&) { EXPECT_EQ(Row(1), ListRow(u"Titres cochés")); });
}

// Ticked titles count even when their album is marked, as Alone of Mix shows. Asking for 12 yields
// both, as there are no more. At 01:30, or 5400 s, Alone fits exactly and adding Outro would be 60
// s off. At 00:01, or 60 s, Outro fits exactly.
TEST_F(RandomSelectionDialogTest, GenerateFromTheTickedTitlesInEveryMode) {
  // Outro of Blue and Alone of the marked Mix, 60 s and 1 h 30.
  const struct {
    std::u16string mode;
    std::function<void()> keys;  // the hours and minutes, from 00:30
    Titles written;
  } cases[] = {
      {u"Number of titles", [] {}, {"Alone", "Outro"}},
      {u"Closest to the duration",
       [&] {
         Focus(id::kHours);
         Events().Press(Right);
       },
       {"Alone"}},  // 01:30
      {u"Closest to the duration",
       [&] {
         Focus(id::kMinutes);
         Events().Press(Back).Press(Back).Type(u"1");
       },
       {"Outro"}},  // 00:01
  };
  Tick({"Outro", "Alone"});
  for (const auto& c : cases) {
    EXPECT_EQ(RunWith([&](RandomSelectionDialog&) {
                // The mode goes first, because the keys of a case need boxes that are hidden in
                // another mode.
                Choose(id::kMode, c.mode);
                c.keys();
                Choose(id::kAlbums, u"Ticked titles");
                Events().Press(SoftLeft);
              }),
              kGenerated);
    EXPECT_EQ(Selection(), c.written) << text::U8(c.mode);
  }
}

TEST_F(RandomSelectionDialogTest, ClosestModeShowsTheDurationBoxesAndWritesTheNearestTotal) {
  CheckAfter([&] { Choose(id::kMode, u"Closest to the duration"); },
             [&](RandomSelectionDialog& dialog) {
               EXPECT_EQ(Row(2), ListRow(u"Closest to the duration"));
               EXPECT_EQ(Row(4), kDurationRow);
               EXPECT_FALSE(dialog.Item(id::kCount)->Visible());
               for (int control : {id::kHours, id::kHoursSpin, id::kColon, id::kMinutes, id::kMinutesSpin})
                 EXPECT_TRUE(dialog.Item(control)->Visible()) << control;
             });
  // Blue at 00:03: Intro alone (205 s) is nearest. Drawn first (seed 1
  // draws position 1 of 2 first), Outro would go in by the approximate
  // rule, and Intro after it for 265 s.
  app->random = playlists::SystemRandom(1);
  // The target is 180 s. Intro alone is 25 s off, both titles together 85 s, Outro alone 120 s and
  // no title at all 180 s. The fixed seed makes the draw order repeatable, so a return to the
  // approximate rule would show here each time.
  EXPECT_EQ(RunWith([&](RandomSelectionDialog&) {
              Choose(id::kMode, u"Closest to the duration");
              Focus(id::kMinutes);
              Events().Press(Back).Press(Back).Type(u"3");
              Choose(id::kAlbums, u"Blue");
              Events().Press(SoftLeft);
            }),
            kGenerated);
  EXPECT_EQ(TitlesOf("MySelection.asx"), Titles{"Intro"});
}

// The count starts at 12, but Blue is the only unmarked album and has two titles, so both are
// taken. Alone and Old, from marked playlists, stay out.
TEST_F(RandomSelectionDialogTest, GenerateAtOnceWritesTwelveOrAllTitlesOfUnmarkedAlbums) {
  EXPECT_EQ(RunWith([&](RandomSelectionDialog&) { Events().Press(SoftLeft); }), kGenerated);
  EXPECT_EQ(Selection(), (Titles{"Intro", "Outro"}));
}

TEST_F(RandomSelectionDialogTest, GenerateTakesTheChosenAlbumEvenAMarkedOne) {
  EXPECT_EQ(RunWith([&](RandomSelectionDialog&) {
              Focus(id::kAlbums);
              // Two steps from All Albums, past Blue, to Mix. Choosing an album by name overrides
              // its mark, which only matters when drawing from all albums.
              Events().Press(Right).Press(Right);
              Events().Then([&] { EXPECT_EQ(Row(1), ListRow(u"Mix")); });
              Events().Press(SoftLeft);
            }),
            kGenerated);
  EXPECT_EQ(Selection(), Titles{"Alone"});
}

// Alone lasts 5400 s. For 00:30 it would miss 1800 s by 3600 s, more than an empty selection does,
// so none is written and Old is gone. For 4500 s it is 900 s off and for 3600 s it is 1800 s off,
// each closer than nothing. Clearing the box leaves 00, so typing 75 gives 0075, read as 75
// minutes.
TEST_F(RandomSelectionDialogTest, DurationModeReadsHoursAndMinutesAsTyped) {
  // From Mix, whose one title of 1 h 30 goes in only when it brings the sum
  // closer to the target.
  const struct {
    std::function<void()> keys;  // from the minutes box
    Titles written;
  } cases[] = {
      {[] {}, {}},  // 00:30
      {[&] {
         Focus(id::kHours);
         Events().Press(Right);
       },
       {"Alone"}},                                                         // 01:30
      {[&] { Events().Press(Back).Press(Back).Type(u"75"); }, {"Alone"}},  // 00:0075
      {[&] {
         Repeat(Left, 30);
         Focus(id::kHours);
         Events().Press(Right);
       },
       {"Alone"}},  // 01:00
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunWith([&](RandomSelectionDialog& dialog) {
                Events().Press(Right);
                Focus(id::kMinutes);
                c.keys();
                Events().Then([&dialog] { dialog.SetFocus(dialog.Item(id::kAlbums)); });
                Events().Press(Right).Press(Right).Press(SoftLeft);
              }),
              kGenerated);
    EXPECT_EQ(Selection(), c.written);
  }
}

// A number that is absent after the colon counts as 0, so "2:" is 7200 s. Without a number in
// front the result is 0 whatever follows, as for ":30" and "x:30". Minutes may pass 59: "00:0075"
// is 75 times 60, or 4500 s. Leading spaces are skipped.
TEST_F(RandomSelectionDialogTest, ParseHoursMinutesReadsTwoNumbersAroundAColon) {
  const struct {
    std::u16string_view text;
    std::int32_t seconds;
  } cases[] = {
      {u"", 0},      {u"00:30", 1800}, {u"1:5", 3900}, {u"00:0075", 4500}, {u"2", 7200},
      {u"2:", 7200}, {u":30", 0},      {u"x:30", 0},   {u" 1: 2", 3720},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseHoursMinutes(c.text), c.seconds) << text::U8(c.text);
}

// With nothing to aim for the file is left byte for byte as it was, although the dialog still ends
// as generated. That differs from a target no title suits, where an empty selection replaces the
// old one.
TEST_F(RandomSelectionDialogTest, ZeroTargetOrEmptyCountLeavesThePreviousSelection) {
  const std::string before = testing::ReadFile(card / "MySelection.asx");
  const struct {
    int modeSteps;
    std::string box;  // what the box shows once cleared
    int id;
  } cases[] = {{1, "00", id::kMinutes}, {0, "", id::kCount}};
  for (const auto& c : cases) {
    EXPECT_EQ(RunWith([&](RandomSelectionDialog& dialog) {
                Repeat(Right, c.modeSteps);
                Focus(c.id);
                // In a number box Back erases a character, while on the mode list it cancels the
                // dialog. Hence the focus is moved to the box first.
                Repeat(Back, 2);
                Events().Then([&, id = c.id] { EXPECT_EQ(Box(dialog, id), c.box); });
                Events().Press(SoftLeft);
              }),
              kGenerated);
    EXPECT_EQ(testing::ReadFile(card / "MySelection.asx"), before);
  }
}

TEST_F(RandomSelectionDialogTest, UnwritableCardShowsTheErrorBoxThenEnds) {
  // A folder that does not exist makes the write fail without touching permissions.
  app->storageRoot.Assign(text::U16((dir / "gone").string()));
  EXPECT_EQ(RunWith([&](RandomSelectionDialog&) {
              Events().Press(SoftLeft).Then([&] {
                EXPECT_NE(Screen().find("┌ Error ─"), std::string::npos) << Screen();
                EXPECT_NE(Screen().find("(X) SD Card not found or no more"), std::string::npos);
                EXPECT_NE(Screen().find("space on SD Card"), std::string::npos);
              });
              // Closes the error box only. The dialog then ends by itself with the result of
              // Generate, as if the write had worked.
              Events().Press(Back);
            }),
            kGenerated);
}

// Three ways out that must not write. A cancel sent from outside through activeDialog and the Back
// key both end with IdCancel, while the Close soft key returns its own command id. The previous
// selection, Old, has to survive all of them in turn.
TEST_F(RandomSelectionDialogTest, HandOverCloseKeyAndBackCancelWithoutWriting) {
  const struct {
    std::function<void(RandomSelectionDialog&)> keys;
    int result;
  } cases[] = {
      {[&](RandomSelectionDialog& dialog) {
         Events().Then([&] {
           ASSERT_EQ(app->activeDialog, &dialog);  // what a hand-over cancels
           app->activeDialog->SendCommand(ui::IdCancel);
         });
       },
       ui::IdCancel},
      {[&](RandomSelectionDialog&) { Events().Press(SoftRight); }, kClosed},
      {[&](RandomSelectionDialog&) { Events().Press(Back); }, ui::IdCancel},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunWith(c.keys), c.result);
    EXPECT_EQ(Selection(), Titles{"Old"});
  }
}

}  // namespace
}  // namespace korvane::dialogs
