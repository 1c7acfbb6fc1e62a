/*
 * Runs the main window over real playlist files in a temporary card folder and checks both the
 * screen and the files it leaves. The fixture writes two albums and starts the application; a test
 * then queues presses and checks in `events`, and Run() plays them in order. What stands before
 * Run() outside a Then() is therefore done before the first key, while a Then() body runs between
 * two keys. On the grid, row 0 is the title, the tree begins at row 1, row 10 holds the totals and
 * row 11 the soft keys.
 */
#include "shell/main_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>

#include "catalogue/playlist_writer.h"
#include "core/immutable_flag.h"
#include "core/menu_presses.h"
#include "private_environment.h"
#include "resources/control_ids.h"
#include "resources/menus.h"
#include "session/app.h"
#include "shell/startup.h"
#include "temp_dir.h"
#include "text/unicode.h"
#include "ui/list_box.h"
#include "ui/scripted_events.h"
#include "ui/text_grid.h"
#include "ui/ui.h"

namespace korvane::shell {
namespace {

using testing::TempDir;
using text::U16;
using ui::vk::Down;

constexpr int kMainBar = 140;  // the main window's soft-key bar, in French

// A card of two albums, the first one marked, and an application on it.
class MainWindowTest : public ::testing::Test {
 protected:
  // The playlists are written before the application starts, so that the window finds them on the
  // card. Tests may still replace or add files before Run().
  MainWindowTest() {
    std::filesystem::create_directories(dir / "card");
    Album("a.asx", u"Blue", false, {{u"Intro", 205}, {u"Outro", 60}});
    Album("b.asx", u"Mix", true, {{u"Alone", 3845}});
    const platform::Environment env = testing::PrivateEnvironment(dir, dir / "card");
    app = std::make_unique<session::App>(env, platform::SystemCardSource(env));
    app->Start(platform::PrivateTempFolder(env));
    app->settings.FirstRun = false;
  }

  struct Entry {
    std::u16string title;
    std::uint32_t seconds;
  };
  // Writes a whole playlist, replacing a file of the same name. The entries all point to x.mp3,
  // which is never created, so titles and durations can come only from the playlist. A failed
  // ASSERT_TRUE leaves this function alone, and the calling test goes on.
  void Album(const std::string& file, std::u16string_view name, bool marked, std::vector<Entry> entries) {
    catalogue::PlaylistWriter writer;
    ASSERT_TRUE(writer.CreatePlaylist(U16((dir / "card" / file).string())));
    writer.WriteHeaderWithFolder(name, marked, std::nullopt);
    for (const auto& e : entries)
      writer.WriteInspectedEntry(U16((dir / "card" / "x.mp3").string()), e.title, u"Ann", e.seconds);
    writer.WriteFooter();
    ASSERT_TRUE(writer.ClosePlaylist());
  }

  int Run() { return RunMainWindow(*app, ui); }
  // Chooses the entry `caption` of "Album / Selection..." in the Action menu.
  void ChooseAlbumEntry(std::u16string_view caption) {
    // Bar ids are the French id plus the offset of the language. The captions the tests pass are
    // English, so they match only while the application runs in English.
    const auto bar = resources::LoadSoftKeyBar(kMainBar + app->texts.LanguageOffset, app->texts);
    ASSERT_TRUE(bar);
    testing::ChooseMenuEntry(events, *bar, {u"Action", u"Album / Selection...", caption});
  }
  std::string Screen() { return renderer.Grid().ToString(); }
  std::string Row(int y) { return renderer.Grid().Row(y); }

  // The order of these members matters: `dir` comes first and so is destroyed last, after the
  // application that works in it, and `ui` comes after the events and the renderer it is built on.
  TempDir dir;
  std::unique_ptr<session::App> app;
  ui::ScriptedEvents events;
  ui::TextGridRenderer renderer{32, 12};
  ui::Ui ui{events, renderer};
};

TEST_F(MainWindowTest, ShowsTheCardAndTicksWithTwoAndStarUpdatingTheTotals) {
  events.Then([&] {
    EXPECT_EQ(Row(0), " Korvane Explorer");
    EXPECT_EQ(Row(1), "♫ Mix");  // marked albums come first
    EXPECT_EQ(Row(2), "◉ Blue");
    EXPECT_NE(Row(10).find("0"), std::string::npos);
    EXPECT_NE(Row(10).find("00'00\""), std::string::npos);
    EXPECT_EQ(Row(11), " Action                    Menu");
  });
  // Down goes from "Mix" to "Blue" and 2 ticks its two titles: 205 + 60 = 265 seconds, shown as
  // 04'25".
  events.Press(Down).Press(ui::DigitKey(2)).Then([&] {
    EXPECT_NE(Row(10).find("2"), std::string::npos) << Screen();
    EXPECT_NE(Row(10).find("04'25\""), std::string::npos) << Screen();
  });
  // With "Blue" ticked, Star takes the ticks off again and the total falls back to zero.
  events.Press(ui::vk::Star).Then([&] { EXPECT_NE(Row(10).find("00'00\""), std::string::npos) << Screen(); });
  events.Press(ui::DigitKey(5));
  EXPECT_EQ(Run(), kExitNormal);
  EXPECT_EQ(app->catalogue->AlbumCount, 2);
}

TEST_F(MainWindowTest, MenusAreGreyedByStateWhenTheyOpen) {
  events.Press(ui::vk::SoftLeft).Then([&] {
    // Nothing ticked and no "My Selection": play and memorize are greyed,
    // what needs no selection is not.
    const auto& grid = renderer.Grid();
    // Tells whether the first row holding `caption` draws it dim. find() counts UTF-8 bytes, and a
    // frame or symbol before the caption takes several, so the text before it is converted to
    // UTF-16 to get the column. A caption that is not on the screen gives nullopt, which equals
    // neither true nor false and fails both kinds of check.
    const auto greyed = [&](const std::string& caption) -> std::optional<bool> {
      for (int y = 0; y < grid.Height(); ++y) {
        const std::string row = grid.Row(y);
        const auto x = row.find(caption);
        if (x != std::string::npos) return grid.StyleAt(static_cast<int>(text::U16(row.substr(0, x)).size()), y).dim;
      }
      return std::nullopt;
    };
    EXPECT_EQ(greyed("Memorize"), true) << Screen();
    EXPECT_EQ(greyed("Play selection"), true) << Screen();
    EXPECT_EQ(greyed("Advanced..."), false) << Screen();
  });
  events.Press(ui::vk::Back).Press(ui::DigitKey(5));
  Run();
}

TEST_F(MainWindowTest, SortOnATitleShowsTheAlbumWarning) {
  events.Press(ui::vk::Action).Press(Down);  // open "Mix", caret on its title
  // Rename is greyed on a title; Sort is not, and warns.
  ChooseAlbumEntry(u"Sort");
  events.Then([&] { EXPECT_NE(Screen().find("Select a album"), std::string::npos) << Screen(); });
  events.Press(ui::vk::Back).Press(ui::DigitKey(5));
  Run();
}

TEST_F(MainWindowTest, DeleteAsksTwiceForAnAlbumWithAFolderAndKeepsItOnNo) {
  std::filesystem::create_directories(dir / "card" / "Korvane 01");
  testing::WriteFile(dir / "card" / "Korvane 01" / "a.mp3", "x");
  catalogue::PlaylistWriter writer;
  ASSERT_TRUE(writer.CreatePlaylist(U16((dir / "card" / "c.asx").string())));
  writer.WriteHeaderWithFolder(u"Zen", false, u"Korvane 01");
  writer.WriteFooter();
  ASSERT_TRUE(writer.ClosePlaylist());
  // The caret is on "Mix", the top line, where Up has nowhere to go; the two Downs then reach the
  // third album.
  events.Press(ui::vk::Up).Press(Down).Press(Down);  // "Zen", after "Mix" and "Blue"
  ChooseAlbumEntry(u"Delete");
  events.Then([&] { EXPECT_NE(Screen().find("Remove the album ?"), std::string::npos) << Screen(); });
  // The left soft key says yes to removing the album, which brings the second question, about the
  // music files in its folder.
  events.Press(ui::vk::SoftLeft).Then([&] { EXPECT_NE(Screen().find("(MP3/WMA)"), std::string::npos) << Screen(); });
  // The right soft key says no to that one: the playlist is gone, but the folder keeps its file.
  events.Press(ui::vk::SoftRight).Then([&] {
    EXPECT_FALSE(std::filesystem::exists(dir / "card" / "c.asx"));
    EXPECT_TRUE(std::filesystem::exists(dir / "card" / "Korvane 01" / "a.mp3"));
    EXPECT_EQ(Screen().find("Zen"), std::string::npos) << Screen();
  });
  events.Press(ui::DigitKey(5));
  Run();
}

// On a card that cannot be written the album stays, and the user is told
// as for every other change that fails.
TEST_F(MainWindowTest, DeleteOnACardThatCannotBeWrittenShowsTheCardError) {
  const std::filesystem::path card = dir / "card";
  std::optional<testing::ImmutableFlag> stuck;  // root may write a folder without write permission
  // Permission bits do not stop root, so root needs the immutable flag, and the test is skipped
  // where the flag cannot be set.
  if (::geteuid() == 0) {
    stuck.emplace(card);
    if (!stuck->Held()) GTEST_SKIP() << "the card's file system cannot hold the immutable flag";
  } else {
    // Read and search permission stay, so the albums can still be listed and opened; only changes
    // to the folder fail.
    std::filesystem::permissions(card, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  events.Press(Down);  // "Blue", which has no folder of its own
  ChooseAlbumEntry(u"Delete");
  events.Press(ui::vk::SoftLeft).Then([&] {
    EXPECT_NE(Screen().find("(X) SD Card not found"), std::string::npos) << Screen();
  });
  events.Press(ui::vk::Action).Then([&] { EXPECT_NE(Screen().find("Blue"), std::string::npos) << Screen(); });
  events.Press(ui::DigitKey(5));
  Run();
  // The card must be writable again before the fixture is destroyed, or the files in it could not
  // be removed with the temporary folder.
  if (stuck)
    stuck.reset();
  else
    std::filesystem::permissions(card, std::filesystem::perms::owner_all);
  EXPECT_TRUE(std::filesystem::exists(card / "a.asx"));
}

TEST_F(MainWindowTest, SortWritesTheAlbumInTitleOrderAndReselectsIt) {
  // Replaces the fixture's "Blue" with titles out of order. After sorting, "A" with its 20 seconds
  // has to stand first, which shows that the duration moved along with the title.
  Album("a.asx", u"Blue", false, {{u"b", 10}, {u"A", 20}});
  events.Press(Down);  // "Blue"
  ChooseAlbumEntry(u"Sort");
  events.Then([&] {
    EXPECT_EQ(Row(2), "◉ Blue");
    EXPECT_EQ(Row(3), " ♪ A (00'20\")") << Screen();  // selected and expanded again
  });
  events.Press(ui::DigitKey(5));
  Run();
}

TEST_F(MainWindowTest, SortLeavesAnAlbumThatDidNotLoadWholeAsItIsAndSaysWhy) {
  std::vector<Entry> many;
  // The bound is inclusive, so the album has one title more than MaxTracks and cannot be loaded
  // whole. Sorting what was loaded would write the file back without the title left out, hence the
  // refusal and the comparison of the file's content.
  for (int i = 0; i <= catalogue::MaxTracks; ++i) many.push_back({u"t" + U16(std::to_string(i)), 1});
  Album("a.asx", u"Blue", false, many);
  const std::string before = testing::ReadFile(dir / "card" / "a.asx");
  // The title beyond the table is not shown, which the start says first.
  events.Then([&] { EXPECT_NE(Screen().find("not shown"), std::string::npos) << Screen(); });
  // Closes the message from the start, which would otherwise take the keys meant for the tree.
  events.Press(ui::vk::SoftLeft);
  events.Press(Down);  // "Blue"
  ChooseAlbumEntry(u"Sort");
  events.Then([&] { EXPECT_NE(Screen().find("could not read"), std::string::npos) << Screen(); });
  events.Press(ui::vk::SoftLeft).Press(ui::DigitKey(5));
  Run();
  EXPECT_EQ(testing::ReadFile(dir / "card" / "a.asx"), before);
}

TEST_F(MainWindowTest, MemorizeSavesTheTicksAsMySelectionAndOpensIt) {
  // With nothing ticked, 0 only shows a message and Back closes it. The second 0 comes after
  // "Blue" is ticked and writes the file.
  events.Press(ui::DigitKey(0)).Then([&] {
    EXPECT_NE(Screen().find("Select at least one"), std::string::npos) << Screen();
  });
  events.Press(ui::vk::Back);
  events.Press(Down).Press(ui::DigitKey(2)).Press(ui::DigitKey(0)).Then([&] {
    EXPECT_TRUE(std::filesystem::exists(dir / "card" / "MySelection.asx"));
    // The new album stands above the marked "Mix" and is already open, so its first title follows
    // on row 2.
    EXPECT_EQ(Row(1), "► My Selection") << Screen();
    EXPECT_EQ(Row(2), " ♪ Intro (03'25\")") << Screen();
  });
  events.Press(ui::DigitKey(5));
  Run();
}

// The selection's file holds another album (on a card that ignores letter
// case, "myselection.asx" is that file): memorizing and playing the ticked
// titles would destroy it, so both are refused with the reason.
TEST_F(MainWindowTest, TheSelectionNeverReplacesAnotherAlbumsFile) {
  Album("MySelection.asx", u"Rock", false, {{u"Riff", 100}});
  const std::string before = testing::ReadFile(dir / "card" / "MySelection.asx");
  // 0 memorizes the ticked titles; -1 is no digit and stands for the Pound key, which plays them.
  for (const int key : {0, -1}) {
    events.Press(Down).Press(ui::DigitKey(2));
    key < 0 ? events.Press(ui::vk::Pound) : events.Press(ui::DigitKey(key));
    events.Then([&] { EXPECT_NE(Screen().find("another"), std::string::npos) << Screen(); });
    // Puts the window back as the round found it: the message closed, the ticks taken off and the
    // caret on the top line.
    events.Press(ui::vk::Action).Press(ui::DigitKey(2)).Press(ui::vk::Up);
  }
  events.Press(ui::DigitKey(5));
  Run();
  EXPECT_EQ(testing::ReadFile(dir / "card" / "MySelection.asx"), before);
}

TEST_F(MainWindowTest, HandOverRefreshesWhatChangedOnTheCard) {
  // Writes the album from within the script, when the window has already read the card. No key
  // follows before the check, so the hand-over alone has to bring "Zen" into the tree.
  events.Then([&] { Album("c.asx", u"Zen", false, {{u"Calm", 30}}); });
  events.HandOver().Then([&] { EXPECT_NE(Screen().find("Zen"), std::string::npos) << Screen(); });
  events.Press(ui::DigitKey(5));
  Run();
}

TEST_F(MainWindowTest, RandomSelectionOffersTheTitlesTickedInTheTree) {
  events.Press(Down).Press(ui::DigitKey(2)).Press(ui::DigitKey(9)).Then([&] {
    // The dialog is the top of the window stack. The assertions guard back() and ItemText(0)
    // against an empty stack or list; a failure leaves only this lambda, and the script goes on to
    // close the dialog and the window.
    ASSERT_FALSE(ui.Stack().empty());
    const auto& albums = *ui.Stack().back()->ItemAs<ui::ListBox>(resources::control::random_selection::kAlbums);
    ASSERT_GT(albums.Count(), 0);
    EXPECT_EQ(albums.ItemText(0), u"Ticked titles");
  });
  events.Press(ui::vk::SoftRight).Press(ui::DigitKey(5));
  Run();
}

}  // namespace
}  // namespace korvane::shell
