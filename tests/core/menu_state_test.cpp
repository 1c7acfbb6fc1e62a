/*
 * Checks which entries of the main menu are greyed for a given current item and ticked title, and
 * which command each key of the keypad gives. The fixture holds a small catalogue; Apply gathers
 * the facts from it, replaces the two that the catalogue does not decide here, and lets MenuState
 * grey a freshly loaded menu. Greyed then finds an entry by its command, so no check depends on
 * the entry's place or caption. The keypad test uses none of this.
 */
#include "shell/menu_state.h"

#include <gtest/gtest.h>

#include <memory>

#include "resources/commands.h"
#include "resources/menus.h"
#include "shell/keypad.h"

namespace korvane::shell {
namespace {

using catalogue::ItemKind;
using catalogue::MakeItemData;

namespace command = resources::command;

// The main window's real menus, so that every entry a rule names is there.
ui::MenuItem Popup() {
  // The menu is returned by value because the texts and the loaded bar both end with this
  // function.
  resources::Texts texts;
  return resources::LoadSoftKeyBar(resources::kMainBar, texts)->menu;
}

// A command without an entry fails the test here but does not stop it, and the false returned
// keeps the null pointer from being read.
bool Greyed(const ui::MenuItem& menu, std::uint32_t command) {
  const ui::MenuItem* entry = ui::FindMenuItem(menu, command);
  EXPECT_NE(entry, nullptr) << "no menu entry " << command;
  return entry && entry->greyed;
}

// Two albums: 0 marked with title 0, 1 plain with title 1.
struct MenuStateTest : ::testing::Test {
  MenuStateTest() {
    cat->AlbumCount = 2;
    cat->Albums[0].Marked = 1;
    cat->TrackCount = 2;
    // Ties each title to the album with the same number, so title 1 counts as another album's
    // title when album 0 is current.
    cat->Tracks[0].AlbumIndex = 0;
    cat->Tracks[1].AlbumIndex = 1;
  }
  ui::MenuItem Apply(std::optional<catalogue::ItemData> current, std::optional<catalogue::ItemData> single = {},
                     bool help = true) {
    MenuFacts facts = GatherMenuFacts(*cat, current, single);
    // Set after the gathering, which would otherwise overwrite them. The tree count only has to be
    // above zero for the random selection to stay available.
    facts.helpAvailable = help;
    facts.treeItems = 6;
    ui::MenuItem menu = Popup();
    MenuState(menu, facts);
    return menu;
  }
  std::unique_ptr<catalogue::Catalogue> cat = std::make_unique<catalogue::Catalogue>();
};

// In the table true means greyed. Adding is open in one row only: album 0 is marked and the ticked
// title 1 belongs to album 1. Ticking title 0 instead greys it, since that title is already in
// album 0.
TEST_F(MenuStateTest, ItemCommandsFollowTheKindOfTheCurrentItem) {
  const struct {
    const char* what;
    std::optional<catalogue::ItemData> current;
    std::optional<catalogue::ItemData> single;
    bool del, rename, play, add, remove;  // greyed?
  } cases[] = {
      {"plain album", MakeItemData(1, ItemKind::Album), {}, false, false, true, true, true},
      {"marked album, a title of another album ticked alone", MakeItemData(0, ItemKind::Album),
       MakeItemData(1, ItemKind::Title), false, false, true, false, true},
      {"marked album, one of its own titles ticked alone", MakeItemData(0, ItemKind::Album),
       MakeItemData(0, ItemKind::Title), false, false, true, true, true},
      {"title of a marked album", MakeItemData(0, ItemKind::Title), {}, true, true, false, true, false},
      {"title of a plain album", MakeItemData(1, ItemKind::Title), {}, true, true, false, true, true},
      {"author line", MakeItemData(1, ItemKind::AuthorLine), {}, true, true, true, true, true},
      {"no current item", std::nullopt, {}, true, true, true, true, true},
  };
  for (const auto& c : cases) {
    const ui::MenuItem menu = Apply(c.current, c.single);
    EXPECT_EQ(Greyed(menu, command::kDeleteAlbum), c.del) << c.what;
    EXPECT_EQ(Greyed(menu, command::kRenameAlbum), c.rename) << c.what;
    EXPECT_EQ(Greyed(menu, command::kPlayTitle), c.play) << c.what;
    EXPECT_EQ(Greyed(menu, command::kAddTitle), c.add) << c.what;
    EXPECT_EQ(Greyed(menu, command::kRemoveTitle), c.remove) << c.what;
  }
}

TEST_F(MenuStateTest, SelectionHelpAndPlayerRules) {
  // The empty second argument means that no single title is ticked; the false takes the help page
  // away.
  ui::MenuItem menu = Apply(MakeItemData(1, ItemKind::Album), {}, false);
  EXPECT_TRUE(Greyed(menu, command::kHelp));               // no help page
  EXPECT_TRUE(Greyed(menu, command::kMemorizeSelection));  // nothing ticked
  EXPECT_TRUE(Greyed(menu, command::kPlaySelection));      // ... and no "My Selection"
  EXPECT_TRUE(Greyed(menu, command::kRenameMySelection));
  EXPECT_FALSE(Greyed(menu, command::kRandomSelection));  // the tree has items
  for (std::uint32_t c : {command::kClosePlayer, command::kOpenPlayer, command::kPlayOrStop})
    EXPECT_TRUE(Greyed(menu, c));  // no player
  EXPECT_FALSE(Greyed(menu, command::kQuit));

  // Changes the fixture's catalogue between two calls of Apply. The second call loads a new menu,
  // so greying from the first cannot carry over.
  cat->MySelectionIndex = 0;  // a "My Selection" album, nothing ticked
  menu = Apply(MakeItemData(1, ItemKind::Album));
  EXPECT_FALSE(Greyed(menu, command::kHelp));
  EXPECT_FALSE(Greyed(menu, command::kPlaySelection));
  EXPECT_TRUE(Greyed(menu, command::kMemorizeSelection));
  EXPECT_FALSE(Greyed(menu, command::kRenameMySelection));
}

TEST(Keypad, KeysGiveTheirCommandsAndOthersNone) {
  const struct {
    ui::VirtualKey key;
    std::uint32_t command;
  } keys[] = {
      {ui::DigitKey(0), command::kMemorizeSelection},
      {ui::DigitKey(1), command::kOpenPlayer},
      {ui::DigitKey(2), command::kToggleTick},
      {ui::DigitKey(3), command::kClosePlayer},
      {ui::DigitKey(5), command::kQuit},
      {ui::DigitKey(7), command::kToggleRandomOrder},
      {ui::DigitKey(9), command::kRandomSelection},
      {ui::vk::Star, command::kToggleTick},
      {ui::vk::Pound, command::kPlaySelection},
  };
  for (const auto& k : keys) EXPECT_EQ(KeypadCommand(k.key), k.command) << k.key;
  // The digits absent from the table above must give no command at all.
  for (int digit : {4, 6, 8}) EXPECT_FALSE(KeypadCommand(ui::DigitKey(digit))) << digit;
  EXPECT_FALSE(KeypadCommand(ui::vk::Action));
  EXPECT_FALSE(KeypadCommand(ui::vk::Record));  // the record key goes its own way
}

}  // namespace
}  // namespace korvane::shell
