// A card that holds more than the catalogue's tables: the start tells the
// user, in their language, how many albums and titles are not shown and
// which settings show them, and later refreshes do not tell it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/menu_presses.h"
#include "core/playlist_text.h"
#include "core/private_environment.h"
#include "core/temp_dir.h"
#include "resources/menus.h"
#include "session/app.h"
#include "shell/startup.h"
#include "ui/scripted_events.h"
#include "ui/text_grid.h"
#include "ui/ui.h"

namespace korvane::shell {
namespace {

namespace fs = std::filesystem;
using testing::WriteFile;

// The opening of a registry file; each case appends its own value lines under this key.
const std::string kHead = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlecot\\Korvane]\n";

class NotShownNotice : public ::testing::Test {
 protected:
  // 31 albums "A00" ... "A30" of two titles each: one album more than the
  // default table holds.
  NotShownNotice() {
    fs::create_directories(settingsFile.parent_path());
    fs::create_directories(card);
    // Adding 100 and dropping the first digit pads the number to two places: 7 becomes "107" and
    // then "A07". In all the card holds 31 albums and 62 titles.
    for (int a = 0; a < 31; ++a) {
      const std::string name = "A" + std::to_string(100 + a).substr(1);
      WriteFile(card / (name + ".asx"), testing::PlaylistText(name, false,
                                                              {{"One", "Ann", (card / "1.mp3").string(), 60},
                                                               {"Two", "Ann", (card / "2.mp3").string(), 60}}));
    }
  }

  // Begins a new run. The settings file must be written before the App starts, or the table sizes
  // and the language of the case would not count. The new Screen brings an empty event script and
  // grid for each case.
  void Start(const std::string& settings) {
    WriteFile(settingsFile, kHead + settings);
    const platform::Environment env = testing::PrivateEnvironment(dir, card);
    app = std::make_unique<session::App>(env, platform::SystemCardSource(env));
    app->Start(platform::PrivateTempFolder(env));
    screen = std::make_unique<Screen>();
  }

  // The order of the members matters: ui is built from references to events and renderer, so both
  // must exist before it.
  struct Screen {
    ui::ScriptedEvents events;
    ui::TextGridRenderer renderer{160, 30};
    ui::Ui ui{events, renderer};
  };
  ui::ScriptedEvents& Events() { return screen->events; }
  std::string Shown() const { return screen->renderer.Grid().ToString(); }
  bool Showing(const std::string& text) const { return Shown().find(text) != std::string::npos; }
  // The text of the message box in front, its lines joined by blanks.
  std::string BoxText() const {
    // The box side takes several bytes in UTF-8, so the cuts below use its size and not 1.
    static const std::string kSide = "│";
    std::string text;
    for (int y = 0; y < 30; ++y) {
      const std::string row = screen->renderer.Grid().Row(y);
      const auto left = row.find(kSide), right = row.rfind(kSide);
      // Skips rows without a side and rows where the first and the last side are the same one,
      // since neither has text between two sides.
      if (left == std::string::npos || right == left) continue;
      std::string line = row.substr(left + kSide.size(), right - left - kSide.size());
      line.erase(0, line.find_first_not_of(' '));
      // On an all-blank line the erase above has already emptied the string; the search then gives
      // npos, npos + 1 wraps to 0, and erasing from 0 is harmless.
      line.erase(line.find_last_not_of(' ') + 1);
      // Joining with one blank lets a sentence that the box wraps over several rows be found as a
      // whole.
      if (!line.empty()) text += (text.empty() ? "" : " ") + line;
    }
    return text;
  }
  void ChooseRefresh(const char16_t* advanced, const char16_t* refresh) {
    // The language offset selects the bar whose captions the user sees, so it must be read after
    // Start. The captions passed in have to be in that same language.
    const auto bar = resources::LoadSoftKeyBar(resources::kMainBar + app->texts.LanguageOffset, app->texts);
    ASSERT_TRUE(bar);
    testing::ChooseMenuEntry(Events(), *bar, {u"Action", advanced, refresh});
  }

  testing::TempDir dir;
  const fs::path card = dir / "card";
  const fs::path settingsFile = dir / "config" / "korvane" / "registry.reg";
  std::unique_ptr<session::App> app;
  std::unique_ptr<Screen> screen;
};

// The expected counts follow from 31 albums of two titles. With 30 albums kept, 1 album and its 2
// titles are left out. With 0x40 = 64 albums and 0x29 = 41 titles, every album fits but 62 - 41 =
// 21 titles do not. With 0x1f = 31 albums everything fits and no box may appear.
TEST_F(NotShownNotice, IsToldOnceARunWithTheCountsInTheUsersLanguage) {
  const struct {
    const char* what;
    std::string settings;
    std::string told;  // empty: nothing to tell
    std::string caption;
    const char16_t* advanced;
    const char16_t* refresh;
  } cases[] = {
      {"English, the default tables", "\"Lang\"=dword:000001f4\n",
       "1 album(s) and 2 title(s) of the card are not shown: Korvane keeps at most 30 and 500.", "Albums not shown",
       u"Advanced...", u"Refresh"},
      {"French, the default tables", "\"Lang\"=dword:00000000\n",
       "1 album(s) et 2 titre(s) de la carte ne sont pas affichés : Korvane en garde au plus 30 et 500.",
       "Albums non affichés", u"Avancé...", u"Actualiser"},
      {"titles left out of the albums shown",
       "\"Lang\"=dword:000001f4\n\"MaxAlbums\"=dword:00000040\n\"MaxTracks\"=dword:00000029\n",
       "0 album(s) and 21 title(s) of the card are not shown: Korvane keeps at most 64 and 41.", "Albums not shown",
       u"Advanced...", u"Refresh"},
      {"tables raised to hold the card", "\"Lang\"=dword:000001f4\n\"MaxAlbums\"=dword:0000001f\n", "", "",
       u"Advanced...", u"Refresh"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.settings);
    // The box is scripted only when one is due; in the silent case the soft key press would go to
    // the main window instead.
    if (!c.told.empty()) {
      Events().Then([&] {
        EXPECT_NE(BoxText().find(c.told), std::string::npos) << Shown();
        EXPECT_TRUE(Showing(c.caption)) << Shown();
        EXPECT_NE(BoxText().find("MaxTracks ("), std::string::npos) << Shown();
        EXPECT_NE(BoxText().find("registry.reg"), std::string::npos) << Shown();
      });
      Events().Press(ui::vk::SoftLeft);
    }
    // With the box closed, or never shown, the tree must be in view and no "(!)" left on the
    // screen.
    Events().Then([&] {
      EXPECT_FALSE(Showing("(!)")) << Shown();
      EXPECT_TRUE(Showing("A00")) << Shown();
    });
    // A refresh loads the same card again and says nothing more.
    ChooseRefresh(c.advanced, c.refresh);
    Events().Then([&] {
      EXPECT_FALSE(Showing("(!)")) << Shown();
      EXPECT_TRUE(Showing("A00")) << Shown();
    });
    // The digit 5 is the keypad's quit key and ends the main window, which lets RunMainWindow
    // return.
    Events().Press(ui::DigitKey(5));
    // Everything above only queues events; they are played here, while the case and the screen
    // they refer to still exist.
    EXPECT_EQ(RunMainWindow(*app, screen->ui), kExitNormal);
    EXPECT_EQ(app->toldWhatIsNotShown, !c.told.empty());
  }
}

}  // namespace
}  // namespace korvane::shell
