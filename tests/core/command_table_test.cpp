// The menus, the soft-key bars, the keypad, the menu rules and the main
// window's handlers name the same commands: an entry nobody handles, or a
// rule or key for an entry that is gone, fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "resources/commands.h"
#include "resources/menus.h"
#include "resources/texts.h"
#include "shell/keypad.h"
#include "shell/main_window.h"
#include "shell/menu_state.h"

namespace korvane::shell {
namespace {

namespace command = resources::command;

// A bar's French and English forms share one base id, each shifted by its language's offset, and
// the texts take the same offset; the name serves only in failure traces.
struct Language {
  const char* name;
  std::int32_t offset;
};

constexpr Language kLanguages[] = {{"French", resources::FrenchOffset}, {"English", resources::EnglishOffset}};

// Flattens the menu depth first, in menu order: a pop-up gives its children rather than itself.
// The pointers lead into the menu's own items, so the menu must outlive the list.
void CollectEntries(const ui::MenuItem& menu, std::vector<const ui::MenuItem*>& entries) {
  for (const ui::MenuItem& item : menu.items) {
    if (item.separator) continue;
    if (item.IsPopup())
      CollectEntries(item, entries);
    else
      entries.push_back(&item);
  }
}

// Shifts the bar id and the texts by the same offset. ADD_FAILURE does not stop the test, so a
// missing bar is reported and an empty one returned, which callers can still walk.
ui::SoftKeyBar LoadBar(int id, std::int32_t offset) {
  resources::Texts texts;
  texts.LanguageOffset = offset;
  const auto bar = resources::LoadSoftKeyBar(id + offset, texts);
  if (!bar) ADD_FAILURE() << "no soft-key bar " << id + offset;
  return bar.value_or(ui::SoftKeyBar{});
}

std::vector<std::uint32_t> MainMenuCommands(std::int32_t offset) {
  const ui::SoftKeyBar bar = LoadBar(resources::kMainBar, offset);
  std::vector<const ui::MenuItem*> entries;
  CollectEntries(bar.menu, entries);
  std::vector<std::uint32_t> commands;
  for (const ui::MenuItem* entry : entries) commands.push_back(entry->command);
  return commands;
}

bool Contains(const std::vector<std::uint32_t>& commands, std::uint32_t command) {
  return std::ranges::find(commands, command) != commands.end();
}

TEST(CommandTable, EveryMainMenuEntryHasACaptionAHandlerAndAPlaceOfItsOwn) {
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.name);
    const ui::SoftKeyBar bar = LoadBar(resources::kMainBar, language.offset);
    std::vector<const ui::MenuItem*> entries;
    CollectEntries(bar.menu, entries);
    // With no entries the loop below would pass having checked nothing.
    ASSERT_FALSE(entries.empty());
    std::vector<std::uint32_t> seen;
    for (const ui::MenuItem* entry : entries) {
      SCOPED_TRACE(entry->command);
      EXPECT_FALSE(entry->text.empty());
      EXPECT_TRUE(MainWindow::HandlesCommand(entry->command));
      // Looked up before it is added, or each entry would find itself.
      EXPECT_FALSE(Contains(seen, entry->command)) << "twice in the menu";
      seen.push_back(entry->command);
    }
  }
}

TEST(CommandTable, BothLanguagesOfferTheSameEntriesInTheSamePlaces) {
  // Vectors compare element by element, so the order counts as well as the set. Command numbers
  // must match across the languages; only the bar ids and texts shift.
  EXPECT_EQ(MainMenuCommands(resources::FrenchOffset), MainMenuCommands(resources::EnglishOffset));
}

TEST(CommandTable, EveryMenuRuleGreysARealEntry) {
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.name);
    const auto commands = MainMenuCommands(language.offset);
    for (const std::uint32_t ruled : RuledCommands()) EXPECT_TRUE(Contains(commands, ruled)) << ruled;
  }
}

// A key's command is the entry whose caption shows the key, so the menu
// offers it too; only the random order's key 7 stands alone.
TEST(CommandTable, EveryKeyNamesAHandledEntry) {
  // One language is enough here, since the test on both languages holds the two lists equal.
  const auto commands = MainMenuCommands(resources::EnglishOffset);
  ASSERT_FALSE(KeypadKeys().empty());
  for (const KeypadKey& key : KeypadKeys()) {
    SCOPED_TRACE(key.key);
    EXPECT_TRUE(MainWindow::HandlesCommand(key.command));
    if (key.command != command::kToggleRandomOrder) {
      EXPECT_TRUE(Contains(commands, key.command));
    }
  }
  EXPECT_TRUE(Contains(commands, kRecordKeyCommand));
  EXPECT_TRUE(MainWindow::HandlesCommand(command::kToggleRandomOrder));
}

TEST(CommandTable, TheMainWindowLeavesTheBackKeyAndUnknownCommandsAlone) {
  EXPECT_FALSE(MainWindow::HandlesCommand(ui::IdCancel));
  EXPECT_FALSE(MainWindow::HandlesCommand(0));
  // The main bar's left button carries this number to open a pop-up, so the window must not claim
  // it as a command.
  EXPECT_FALSE(MainWindow::HandlesCommand(command::kActionMenu));
}

// Every bar loads in both languages with captioned buttons; the main bar's
// buttons open its two pop-ups, the dialogs' buttons send their commands.
TEST(CommandTable, EverySoftKeyBarLoadsInBothLanguages) {
  // A right command of 0 stands for a bar with no right button, as in the close bar's row.
  struct Bar {
    int id;
    std::uint32_t left, right;
  };
  const Bar bars[] = {
      {resources::kMainBar, command::kActionMenu, command::kMainMenu},
      {resources::kGenerationBar, command::kConfirm, command::kCancel},
      {resources::kAlbumNameBar, command::kConfirm, command::kCancel},
      {resources::kCloseBar, command::kClose, 0},
      {resources::kOptionsBar, command::kSaveOptions, command::kCancel},
  };
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.name);
    for (const Bar& expected : bars) {
      SCOPED_TRACE(expected.id);
      const ui::SoftKeyBar bar = LoadBar(expected.id, language.offset);
      EXPECT_EQ(bar.left.command, expected.left);
      EXPECT_EQ(bar.right.command, expected.right);
      EXPECT_FALSE(bar.left.caption.empty());
      // Holds both ways: a button with a command needs a caption, and one without must have none.
      EXPECT_EQ(bar.right.caption.empty(), expected.right == 0);
      const bool main = expected.id == resources::kMainBar;
      for (const ui::SoftKey* key : {&bar.left, &bar.right}) {
        if (key->command == 0) continue;
        if (main) {
          // The pop-up is an index into the menu's top-level items. One condition, tested left to
          // right, keeps -1 or an index past the end from reaching the subscript.
          EXPECT_TRUE(key->popup >= 0 && static_cast<std::size_t>(key->popup) < bar.menu.items.size() &&
                      bar.menu.items[static_cast<std::size_t>(key->popup)].IsPopup());
        } else {
          EXPECT_EQ(key->popup, -1);
        }
      }
    }
  }
}

TEST(CommandTable, ThereIsNoBarBetweenTheLanguages) {
  resources::Texts texts;
  // Half the offset gives an id between the two languages' bars; the loader must answer with no
  // bar rather than the nearest one.
  EXPECT_FALSE(resources::LoadSoftKeyBar(resources::kMainBar + resources::kEnglishBarOffset / 2, texts));
  EXPECT_FALSE(resources::LoadSoftKeyBar(0, texts));
}

}  // namespace
}  // namespace korvane::shell
