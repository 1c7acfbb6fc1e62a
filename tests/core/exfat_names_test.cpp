// What a card that ignores letter case does to names, on a real exFAT card:
// two spellings of one file are one album, never two.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "catalogue/album_loader.h"
#include "core/exfat_card.h"
#include "core/playlist_text.h"
#include "core/private_environment.h"
#include "dialogs/album_name_dialog.h"
#include "platform/same_file.h"
#include "playlists/selection.h"
#include "session/app.h"
#include "text/unicode.h"
#include "ui/scripted_events.h"
#include "ui/text_grid.h"
#include "ui/ui.h"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;
using text::U16;

class ExfatNames : public ExfatCardTest {
 protected:
  // An album row of the catalogue over a playlist file of the card.
  void Album(const std::string& file, const std::string& name) {
    WriteFile(Card() / file, PlaylistText(name, false, {{"One", "Ann", (Card() / "one.mp3").string(), 60}}));
    auto& row = app->catalogue->Albums[app->catalogue->AlbumCount++];
    row.PlaylistPath.Assign(U16((Card() / file).string()));
    row.DisplayName.Assign(U16(name));
  }

  // Renames album `row` to `name` through the dialog, answering Yes to any
  // question; the screens of the questions asked go to `asked`.
  void Rename(int row, std::u16string_view name) {
    ui::ScriptedEvents events;
    ui::TextGridRenderer renderer{40, 20};
    ui::Ui ui{events, renderer};
    for (std::size_t i = 0; i < app->catalogue->Albums[row].DisplayName.View().size(); ++i) events.Press(ui::vk::Back);
    events.Type(name).Press(ui::vk::SoftLeft).Then([&] {
      if (renderer.Grid().ToString().find("(i)") != std::string::npos) asked += renderer.Grid().ToString();
    });
    events.Press(ui::vk::SoftLeft);
    dialogs::AlbumNameDialog dialog(ui, *app, row);
    ui.RunModal(dialog);
  }

  TempDir home;
  std::unique_ptr<session::App> app = [this] {
    const platform::Environment env = PrivateEnvironment(home, Card());
    auto made = std::make_unique<session::App>(env, platform::SystemCardSource(env));
    made->Start(platform::PrivateTempFolder(env));
    made->texts.LanguageOffset = resources::EnglishOffset;
    return made;
  }();
  std::string asked;
};

TEST_F(ExfatNames, TwoSpellingsOfOneFileAreOneFileAndTheProbeLeavesNothing) {
  WriteFile(Card() / "Rock.asx", "same");
  WriteFile(Card() / "Jazz.asx", "same");
  EXPECT_TRUE(platform::SameFile((Card() / "Rock.asx").string(), (Card() / "ROCK.asx").string()));
  EXPECT_TRUE(platform::SameFile((Card() / "rock.ASX").string(), (Card() / "Rock.asx").string()));
  EXPECT_FALSE(platform::SameFile((Card() / "Rock.asx").string(), (Card() / "Jazz.asx").string()));
  EXPECT_EQ(NamesIn(Card()), (std::set<std::string>{"Jazz.asx", "Rock.asx"}));
}

// A rename that changes only the letter case: nothing is asked, the new
// spelling is on the card, and the album is not lost.
TEST_F(ExfatNames, ARenameByCaseOnlyKeepsTheAlbumUnderItsNewSpelling) {
  Album("Classique.asx", "Classique");
  Rename(0, u"CLASSIQUE");
  EXPECT_EQ(asked, "");
  EXPECT_EQ(NamesIn(Card()), std::set<std::string>{"CLASSIQUE.asx"});
  EXPECT_EQ(ReadFile(Card() / "CLASSIQUE.asx"),
            PlaylistText("CLASSIQUE", false, {{"One", "Ann", (Card() / "one.mp3").string(), 60}}));
}

// A name as long as the card holds, counted in UTF-16 units as exFAT does
// (more than 255 bytes of UTF-8), is taken.
TEST_F(ExfatNames, ALongAccentedNameTheCardHoldsIsTaken) {
  Album("Rock.asx", "Rock");
  const std::u16string name(200, u'\u00e9');
  Rename(0, name);
  EXPECT_EQ(NamesIn(Card()), std::set<std::string>{text::Utf16ToFileName(name) + ".asx"});
}

// "myselection.asx" is the selection's file on this card: loaded as another
// album, it is never the selection and the selection never replaces it.
TEST_F(ExfatNames, AnAlbumInTheSelectionsFileUnderAnotherSpellingIsNeverReplaced) {
  WriteFile(Card() / "myselection.asx", PlaylistText("Rock", false, {{"One", "Ann", "/x.mp3", 60}}));
  WriteFile(Card() / "other.asx", PlaylistText("My Selection", true, {{"Two", "Ann", "/y.mp3", 60}}));
  catalogue::NoDurationEstimates none;
  catalogue::ScanStorageRoot({*app->catalogue, none, u"My Selection", u"MySelection.asx"}, U16(Card().string()));
  EXPECT_EQ(app->catalogue->MySelectionIndex, -1);
  EXPECT_TRUE(playlists::IsAnotherAlbumsFile(*app->catalogue, U16((Card() / "MySelection.asx").string())));
}

}  // namespace
}  // namespace korvane::testing
