// Start-up with settings Korvane cannot take as they are: a language number
// it has no texts for, a settings file it cannot use. The main window always
// opens on the card, and the user is told what was not used.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/playlist_text.h"
#include "core/private_environment.h"
#include "core/temp_dir.h"
#include "session/app.h"
#include "shell/startup.h"
#include "ui/scripted_events.h"
#include "ui/text_grid.h"
#include "ui/ui.h"

namespace korvane::shell {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

const std::string kHead = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlecot\\Korvane]\n";

// A card of one album, and the program started on it as main starts it.
class StartUp : public ::testing::Test {
 protected:
  StartUp() {
    fs::create_directories(settingsFile.parent_path());
    fs::create_directories(card);
    WriteFile(card / "blue.asx",
              testing::PlaylistText("Blue", false, {{"Intro", "Ann", (card / "a.mp3").string(), 205}}));
  }

  // Starts a fresh run with `locale` as the user's, on a fresh screen.
  void Start(const std::string& locale = "C.UTF-8") {
    platform::Environment env = testing::PrivateEnvironment(dir, card);
    env.messagesLocale = locale;
    app = std::make_unique<session::App>(env, platform::SystemCardSource(env));
    app->Start(platform::PrivateTempFolder(env));
    screen = std::make_unique<Screen>();
  }

  struct Screen {
    ui::ScriptedEvents events;
    ui::TextGridRenderer renderer{40, 20};
    ui::Ui ui{events, renderer};
  };
  ui::ScriptedEvents& Events() { return screen->events; }
  std::string Shown() const { return screen->renderer.Grid().ToString(); }
  std::string Row(int y) const { return screen->renderer.Grid().Row(y); }
  int Run() { return RunMainWindow(*app, screen->ui); }

  testing::TempDir dir;
  const fs::path card = dir / "card";
  const fs::path settingsFile = dir / "config" / "korvane" / "registry.reg";
  std::unique_ptr<session::App> app;
  std::unique_ptr<Screen> screen;
};

// A number typed by hand or left by another program: English, and the main
// window opens as after any start (it used to end at once, showing nothing).
TEST_F(StartUp, LanguageNumbersWithoutTextsOpenTheMainWindowInEnglish) {
  for (const char* lang : {"000003e8", "ffffffff", "00000007", "00000500"}) {
    SCOPED_TRACE(lang);
    WriteFile(settingsFile, kHead + "\"Lang\"=dword:" + lang + "\n");
    Start();
    Events().Then([&] {
      EXPECT_EQ(Row(0), " Korvane Explorer");
      EXPECT_NE(Shown().find("Blue"), std::string::npos) << Shown();
      EXPECT_EQ(Row(19), " Action                            Menu");
    });
    Events().Press(ui::DigitKey(5));
    EXPECT_EQ(Run(), kExitNormal);
    EXPECT_FALSE(app->settings.FirstRun);
    EXPECT_EQ(app->texts.LanguageOffset, resources::EnglishOffset);
  }
}

// A settings file that stays unusable: the run is on the defaults, in the
// locale's language, on the card all the same; the user is told once which
// file was not used, and the file stays as it was.
TEST_F(StartUp, SettingsFileThatCannotBeUsedIsToldOnceAndLeftAsItIs) {
  const std::string binary(
      "\x7F"
      "ELF\x02\x01\x01\0\0\0",
      10);
  const std::string huge = kHead + "\"Lang\"=dword:00000000\n" + std::string(5 * 1024 * 1024, ';');
  const struct {
    const char* what;
    std::function<void()> make;
    std::function<bool()> untouched;
    const char* locale;
    const char* told;
  } cases[] = {
      {"binary", [&] { WriteFile(settingsFile, binary); }, [&] { return ReadFile(settingsFile) == binary; }, "C.UTF-8",
       "(!) The settings file"},
      {"over 4 MiB", [&] { WriteFile(settingsFile, huge); }, [&] { return ReadFile(settingsFile) == huge; },
       "fr_FR.UTF-8", "(!) Le fichier de réglages"},
      {"a FIFO", [&] { ::mkfifo(settingsFile.c_str(), 0600); }, [&] { return fs::is_fifo(settingsFile); }, "fr",
       "(!) Le fichier de réglages"},
      {"a folder", [&] { fs::create_directory(settingsFile); }, [&] { return fs::is_empty(settingsFile); }, "POSIX",
       "(!) The settings file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(settingsFile);
    c.make();
    Start(c.locale);
    Events().Then([&] { EXPECT_NE(Shown().find(c.told), std::string::npos) << Shown(); });
    Events().Press(ui::vk::Action).Then([&] {
      EXPECT_EQ(Shown().find("(!)"), std::string::npos) << Shown();
      EXPECT_NE(Shown().find("Blue"), std::string::npos) << Shown();
      EXPECT_EQ(Row(0), " Korvane Explorer");
    });
    Events().Press(ui::DigitKey(5));
    EXPECT_EQ(Run(), kExitNormal);
    EXPECT_FALSE(app->settings.FirstRun);
    EXPECT_TRUE(c.untouched());
    EXPECT_EQ(fs::directory_iterator(settingsFile.parent_path())->path(), settingsFile);  // nothing beside it
  }
}

}  // namespace
}  // namespace korvane::shell
