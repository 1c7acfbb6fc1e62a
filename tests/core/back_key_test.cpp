// The Back key, as Esc and as Backspace, in the dialogs with a name box:
// answering their message boxes it acts on the box alone (its release must
// not erase in, or close, the dialog beneath), and Backspace held down to
// clear the name never leaves the dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/app_on_card.h"
#include "dialogs/album_name_dialog.h"
#include "dialogs/generation_dialog.h"
#include "resources/commands.h"
#include "resources/control_ids.h"

namespace korvane::dialogs {
namespace {

using ui::vk::Back;
using ui::vk::SoftLeft;
using ui::vk::SoftRight;
namespace generation = resources::control::generation;
namespace album_name = resources::control::album_name;

constexpr int kClosed = static_cast<int>(resources::command::kCancel);  // the right soft key

// Both ways of pressing Back send the same virtual key and differ only in the character that comes
// with it, 0 for none. That character decides in a name box: with it a letter is erased, without
// it the dialog closes.
struct BackKey {
  const char* what;
  char32_t text;
};
constexpr BackKey kBackKeys[] = {{"Esc", 0}, {"Backspace", ui::kBackspaceText}};

class BackKeyTest : public ::testing::Test, public testing::AppOnCard {
 protected:
  // The bases are built first, so the card folder and the started app already exist here. The
  // tests never type a title for the generation dialog; the first one finds Jazz, the name of this
  // folder, in the title box.
  BackKeyTest() {
    std::filesystem::create_directories(card / "Jazz");
    testing::WriteFile(card / "Jazz" / "a.mp3", "not inspected");
  }

  std::u16string TextOf(const ui::Dialog& dialog, int id) const { return std::u16string(dialog.Item(id)->Text()); }
  std::string Screen() { return AppOnCard::Screen(); }
};

TEST_F(BackKeyTest, NoToTheOverwriteQuestionLeavesTheGenerationDialogOpenWithItsStatus) {
  // The playlist to be written has this very name, so its presence brings up the overwrite
  // question.
  testing::WriteFile(card / "Jazz.asx", "old playlist");
  for (const BackKey& back : kBackKeys) {
    SCOPED_TRACE(back.what);
    // NewScreen throws away the screen of the pass before. The dialog is local to the loop body so
    // that it is gone before the Ui it was built on.
    GenerationDialog dialog(NewScreen(), *app);
    // Presses and checks are only queued here; they play in this order inside RunModal.
    Events().Press(SoftLeft).Then(
        [&] { EXPECT_NE(Screen().find("Do you want to overwrite it ?"), std::string::npos); });
    Events().Press(Back, back.text).Then([&] {
      EXPECT_EQ(screen->ui.Front(), &dialog);
      EXPECT_EQ(TextOf(dialog, generation::kStatus), u"Action canceled !");
      EXPECT_EQ(TextOf(dialog, generation::kTitle), u"Jazz");
    });
    Events().Press(SoftRight);
    EXPECT_EQ(screen->ui.RunModal(dialog), kClosed);
    EXPECT_EQ(testing::ReadFile(card / "Jazz.asx"), "old playlist");
  }
}

TEST_F(BackKeyTest, BackOnTheAlbumNameWarningKeepsTheEmptyTitleBoxAndTheDialog) {
  for (const BackKey& back : kBackKeys) {
    SCOPED_TRACE(back.what);
    GenerationDialog dialog(NewScreen(), *app);
    Focus(generation::kTitle);
    // Emptied through the control and not by keys, so that the one Back in the script is the
    // answer to the warning.
    Events().Then([&] { dialog.Item(generation::kTitle)->SetText(u""); });
    Events().Press(SoftLeft).Then([&] { EXPECT_NE(Screen().find("(!) Enter the album name"), std::string::npos); });
    Events().Press(Back, back.text).Then([&] {
      EXPECT_EQ(screen->ui.Front(), &dialog);
      EXPECT_EQ(dialog.Focus(), dialog.Item(generation::kTitle));
    });
    Events().Press(SoftRight);
    EXPECT_EQ(screen->ui.RunModal(dialog), kClosed);
  }
}

TEST_F(BackKeyTest, NoToTheAlbumClashKeepsEveryCharacterOfTheTypedName) {
  Album("Rock.asx", "Rock", false, {{"One", 60}});
  Album("Pop.asx", "Pop", false, {{"Two", 60}});
  Load();
  // Two albums are loaded, so the row is looked up by name and no order of loading is assumed.
  int rock = 0;
  while (rock < app->catalogue->AlbumCount && app->catalogue->Albums[rock].DisplayName.View() != u"Rock") ++rock;
  ASSERT_LT(rock, app->catalogue->AlbumCount);
  for (const BackKey& back : kBackKeys) {
    SCOPED_TRACE(back.what);
    AlbumNameDialog dialog(NewScreen(), *app, rock);
    // One press for each letter of Rock. The Back that answers the clash comes later; if it
    // reached the name box as well, Pop would become Po.
    for (int i = 0; i < 4; ++i) Events().Press(Back, ui::kBackspaceText);
    Events().Type(u"Pop").Press(SoftLeft).Then(
        [&] { EXPECT_NE(Screen().find("A album with the same name"), std::string::npos); });
    Events().Press(Back, back.text).Then([&] {
      EXPECT_EQ(screen->ui.Front(), &dialog);
      EXPECT_EQ(TextOf(dialog, album_name::kNameBox), u"Pop");
    });
    Events().Press(SoftRight);
    EXPECT_EQ(screen->ui.RunModal(dialog), kClosed);
  }
  EXPECT_EQ(TitlesOf("Rock.asx"), std::vector<std::string>{"One"});
  EXPECT_EQ(TitlesOf("Pop.asx"), std::vector<std::string>{"Two"});
}

TEST_F(BackKeyTest, BackspaceHeldInTheNameBoxClearsItAndOnlyEscLeaves) {
  Album("Rock.asx", "Rock", false, {{"One", 60}});
  Load();
  AlbumNameDialog dialog(NewScreen(), *app, 0);
  // Four presses empty the box and the other six arrive while it is already empty, where they must
  // do nothing.
  for (int i = 0; i < 10; ++i) Events().Press(Back, ui::kBackspaceText);
  Events().Then([&] {
    EXPECT_EQ(screen->ui.Front(), &dialog);
    EXPECT_EQ(TextOf(dialog, album_name::kNameBox), u"");
  });
  // Without a character the same key is Esc, and it does leave.
  Events().Press(Back);
  EXPECT_EQ(screen->ui.RunModal(dialog), ui::IdCancel);
  EXPECT_EQ(TitlesOf("Rock.asx"), std::vector<std::string>{"One"});
}

}  // namespace
}  // namespace korvane::dialogs
