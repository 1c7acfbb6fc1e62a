/*
 * Drives the options dialog with scripted keys and checks its screen, its result, the files it
 * writes and the commands it sends on. Host plays the window underneath: it opens the dialog,
 * keeps its result and collects later commands. A test sets the flags in the App, queues its
 * events and then calls Run, which plays them; checks made after Run see the copied results. The
 * App is constructed but not started, so its settings are the defaults plus what a test assigns.
 */
#include "dialogs/options_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/field_focus.h"
#include "private_environment.h"
#include "resources/commands.h"
#include "resources/control_ids.h"
#include "session/app.h"
#include "temp_dir.h"
#include "text/unicode.h"
#include "ui/scripted_events.h"
#include "ui/text_grid.h"
#include "ui/ui.h"

namespace korvane::dialogs {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using text::U16;
using ui::vk::Action;
using ui::vk::Left;
using ui::vk::Right;
using ui::vk::SoftLeft;
using ui::vk::SoftRight;

namespace id = resources::control::options;
// Host handles these two numbers itself, so they must differ from the program commands it is meant
// to record.
constexpr std::uint32_t kOpenOptions = 1000;
constexpr std::uint32_t kDone = 1001;
const std::string kSettingsHead = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlecot\\Korvane]\n";

constexpr ui::DialogTemplate kHostTemplate{1, 120, 100, {}};

// Stands for the main window at the bottom of the stack: opens the options
// dialog and records the commands that reach it afterwards.
class Host : public ui::Dialog {
 public:
  Host(ui::Ui& ui, session::App& app, std::u16string skinsParent)
      : Dialog(ui, kHostTemplate), app_(app), skinsParent_(std::move(skinsParent)) {}
  bool OnInit() override {
    // Posted rather than run at once, so that the host has finished its own set-up before the
    // nested dialog opens.
    PostCommand(kOpenOptions);
    return true;
  }
  void OnCommand(std::uint32_t command) override {
    if (command == kOpenOptions) {
      OptionsDialog options(GetUi(), app_);
      options.SetSkinsParent(skinsParent_);
      // Blocks until the options dialog has ended; the result is stored before the host can close.
      result = GetUi().RunModal(options);
      PostCommand(kDone);  // ends the host once the options dialog is gone
      return;
    }
    // The host's own closing command is left out of the record, so an empty list means that the
    // dialog sent nothing.
    if (command != kDone) commands.push_back(command);
    if (command == kDone || command == resources::command::kQuit) EndDialog(0);
  }
  // Keys that no dialog uses must have no effect here.
  void OnUnhandledKey(const ui::KeyEvent&) override {}

  std::vector<std::uint32_t> commands;
  int result = 0;

 private:
  session::App& app_;
  std::u16string skinsParent_;
};

class OptionsDialogTest : public ::testing::Test {
 protected:
  OptionsDialogTest() {
    // A skin is a folder with a skin file in it; an empty file is enough for the list.
    fs::create_directories(dir / "program" / "skins" / "Blue");
    WriteFile(dir / "program" / "skins" / "Blue" / "wmplayer.skn", "");
    const platform::Environment env = testing::PrivateEnvironment(dir, dir / "card");
    app = std::make_unique<session::App>(env, platform::SystemCardSource(env));
  }

  // Runs the options dialog over a host until the host gets a command.
  void Run() {
    // A new host for each run starts with no commands. It dies at the end of this function, so its
    // findings are copied to the fixture.
    Host host(ui, *app, U16((dir / "program").string()));
    ui.RunModal(host);
    result = host.result;
    hostCommands = host.commands;
  }
  void CancelByHandOver() {
    // The active dialog is looked up when the event plays; at the time of queuing, the options
    // dialog does not exist yet.
    events.Then([&] { app->activeDialog->SendCommand(ui::IdCancel); });
  }

  std::string Screen() { return renderer.Grid().ToString(); }
  fs::path SettingsFile() { return dir / "config" / "korvane" / "registry.reg"; }
  std::string Settings() { return fs::exists(SettingsFile()) ? ReadFile(SettingsFile()) : "(none)"; }

  TempDir dir;
  std::unique_ptr<session::App> app;
  ui::ScriptedEvents events;
  ui::TextGridRenderer renderer{40, 20};
  // Must follow events and renderer, whose references it takes.
  ui::Ui ui{events, renderer};
  int result = 0;
  std::vector<std::uint32_t> hostCommands;
};

// Rows of a screen, joined as TextGrid::ToString joins them.
std::string Rows(const std::vector<std::string>& rows) {
  std::string screen;
  for (std::size_t i = 0; i < rows.size(); ++i) screen += (i ? "\n" : "") + rows[i];
  return screen;
}
std::string WithBar(std::vector<std::string> rows, const std::string& bar) {
  // Pads the rows with empty ones so that the bar lands on the last of the grid's 20 rows: three
  // given rows are followed by 16 empty ones.
  rows.resize(19);
  rows.push_back(bar);
  return Rows(rows);
}

TEST_F(OptionsDialogTest, FirstScreenInEnglish) {
  events.Then([&] {
    EXPECT_EQ(Screen(), WithBar({" Options", "Select your language :", "‹ English / Anglais                    ›",
                                 "[ ] Random order for selection [7]", "", "[ ] Stop non system applications before",
                                 "    starting Window Media Player", "", "", "Choose your WMP Skin :",
                                 " ‹                                    ›", "", "", "Player: see CWMP/TWMP in Help"},
                                " Save                            Cancel"));
  });
  // Queued after the check, so the screen is compared while the dialog is still open.
  CancelByHandOver();
  Run();
  EXPECT_EQ(result, ui::IdCancel);
}

TEST_F(OptionsDialogTest, FirstScreenInFrenchWithTheFlagsTicked) {
  // Set before Run because the dialog takes its texts in the language it finds when it opens.
  app->texts.LanguageOffset = resources::FrenchOffset;
  app->settings.RandomOrder = true;
  app->settings.CloseOthersFirst = true;
  events.Then([&] {
    EXPECT_EQ(Screen(),
              WithBar({" Options", "Séléctionner votre langue :", "‹ Français / French                    ›",
                       "[x] Sélection dans Ordre Aléatiore [7]", "", "[x] Arrêter les applications non système",
                       "    avant le lancement de Windows Media", "    Player", "", "Choisissez votre skin WMP :",
                       " ‹                                    ›", "", "", "Lecteur : voir CWMP/TWMP dans l'aide"},
                      " Enregister                     Annuler"));
  });
  CancelByHandOver();
  Run();
  EXPECT_EQ(result, ui::IdCancel);
}

TEST_F(OptionsDialogTest, FirstRunShowsOnlyTheLanguageAndWritesItEvenUnchanged) {
  app->settings.FirstRun = true;
  events.Then([&] {
    EXPECT_EQ(Screen(),
              WithBar({" Options", "Select your language :", "‹ English / Anglais                    ›"}, " Close"));
  });
  // Both texts are expected together: the restart message lies over the dialog, which stays
  // visible behind it.
  events.Press(SoftLeft).Then([&] {
    EXPECT_NE(Screen().find("Select your language :"), std::string::npos) << Screen();
    EXPECT_NE(Screen().find("You must restart Korvane"), std::string::npos) << Screen();
  });
  events.Press(Action);
  Run();
  // Closing on a first run gives 1, where saving in the full dialog gives 102.
  EXPECT_EQ(result, 1);
  // The value is the English offset, 0x1f4 = 500, written although the language was not changed.
  EXPECT_EQ(Settings(), kSettingsHead + "\"Lang\"=dword:000001f4\n");
  EXPECT_EQ(hostCommands, std::vector<std::uint32_t>{resources::command::kQuit});
  EXPECT_EQ(app->texts.LanguageOffset, resources::EnglishOffset);
}

TEST_F(OptionsDialogTest, ANewLanguageIsToldInThatLanguageAndEndsTheProgram) {
  struct Case {
    bool firstRun;
    std::uint32_t confirm;
  };
  // The same steps run in both forms of the dialog, which differ here only in the result they end
  // with.
  for (const Case c : {Case{true, 1}, Case{false, 102}}) {
    // Both passes share one folder; without this, the second could pass on the file left by the
    // first.
    fs::remove(SettingsFile());
    app->settings.FirstRun = c.firstRun;
    // Left moves the list from English to French, and the dialog behind the message is then in
    // French too.
    events.Press(Left).Press(SoftLeft).Then([&] {
      EXPECT_NE(Screen().find("Séléctionner votre langue :"), std::string::npos) << Screen();
      EXPECT_NE(Screen().find("Vous devez relancer Korvane"), std::string::npos) << Screen();
    });
    events.Press(Action);
    Run();
    EXPECT_EQ(result, static_cast<int>(c.confirm));
    EXPECT_EQ(Settings(), kSettingsHead + "\"Lang\"=dword:00000000\n");
    EXPECT_EQ(hostCommands, std::vector<std::uint32_t>{resources::command::kQuit});
    // The run keeps its language.
    EXPECT_EQ(app->texts.LanguageOffset, resources::EnglishOffset);
  }
}

TEST_F(OptionsDialogTest, SaveWritesOnlyWhatChanged) {
  struct Case {
    const char* what;
    int field;  // where the keys are pressed; 0 for the language list
    std::vector<ui::VirtualKey> keys;
    std::string written;
    bool randomOrder, closeOthers;
  };
  // Every case starts with random order off and closing others on, so one Action on a box flips it
  // to the value shown. A change that is undone before saving counts as no change, and no file
  // appears.
  const Case cases[] = {
      {"nothing changed", 0, {}, "(none)", false, true},
      {"the same language chosen again", 0, {Left, Right}, "(none)", false, true},
      {"random order ticked", id::kRandomOrderBox, {Action}, kSettingsHead + "\"Alea\"=dword:00000001\n", true, true},
      {"closing others unticked",
       id::kCloseOthersBox,
       {Action},
       kSettingsHead + "\"Free\"=dword:00000000\n",
       false,
       false},
      {"ticked and unticked again", id::kRandomOrderBox, {Action, Action}, "(none)", false, true},
  };
  for (const auto& c : cases) {
    fs::remove(SettingsFile());
    // A save changes these flags in the App, so each case has to set them back.
    app->settings.RandomOrder = false;
    app->settings.CloseOthersFirst = true;
    // The language list has the focus when the dialog opens, so field 0 needs no move.
    if (c.field != 0) testing::FocusField(events, ui, c.field);
    for (auto key : c.keys) events.Press(key);
    events.Press(SoftLeft);
    Run();
    EXPECT_EQ(result, 102) << c.what;
    EXPECT_EQ(Settings(), c.written) << c.what;
    EXPECT_EQ(app->settings.RandomOrder, c.randomOrder) << c.what;
    EXPECT_EQ(app->settings.CloseOthersFirst, c.closeOthers) << c.what;
    EXPECT_TRUE(hostCommands.empty()) << c.what;
  }
}

TEST_F(OptionsDialogTest, CancelWritesNothingAndKeepsTheFlags) {
  // Changes the language and both boxes, then leaves once by the soft key and once by a command
  // sent to the dialog. The two ways give different results, but both must drop all three changes.
  for (bool byHandOver : {false, true}) {
    events.Press(Left);
    testing::FocusField(events, ui, id::kRandomOrderBox);
    events.Press(Action);
    testing::FocusField(events, ui, id::kCloseOthersBox);
    events.Press(Action);
    if (byHandOver)
      CancelByHandOver();
    else
      events.Press(SoftRight);
    Run();
    EXPECT_EQ(result, byHandOver ? ui::IdCancel : static_cast<int>(resources::command::kCancel));
    EXPECT_EQ(Settings(), "(none)");
    // Both flags were off in the new App, so a change that leaked through would show as true.
    EXPECT_FALSE(app->settings.RandomOrder);
    EXPECT_FALSE(app->settings.CloseOthersFirst);
    EXPECT_TRUE(hostCommands.empty());
  }
}

TEST_F(OptionsDialogTest, SkinListHoldsDefaultAndPlainFoldersWithASkinFile) {
  const fs::path skins = dir / "program" / "skins";
  // Each folder breaks a different rule except Amber: Red gets no skin file, .Hidden starts with a
  // dot and Locked is made read-only below.
  for (const char* folder : {"Red", ".Hidden", "Locked", "Amber"}) fs::create_directories(skins / folder);
  for (const char* folder : {".Hidden", "Locked", "Amber"}) WriteFile(skins / folder / "wmplayer.skn", "");
  WriteFile(skins / "wmplayer.skn", "");  // a file, not a folder
  // The link leads to a folder with a skin file, so it is left out for being a link and not for
  // lacking the file.
  fs::create_directory_symlink(skins / "Blue", skins / "Link");
  ::chmod((skins / "Locked").c_str(), 0500);  // read-only
  ui::ListBox list(1, false);
  // Has to run while Locked is read-only; its rights are given back right after, so that the
  // folder can be removed.
  FillSkinList(list, skins.string());
  ::chmod((skins / "Locked").c_str(), 0700);
  std::vector<std::u16string> names;
  for (int i = 0; i < list.Count(); ++i) names.emplace_back(list.ItemText(i));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Default", u"Amber", u"Blue"}));
  // Filling the list selects nothing, which is why the dialog first shows the skin line blank.
  EXPECT_EQ(list.CurSel(), -1);
  // No skins folder at all.
  ui::ListBox empty(2, false);
  // A missing folder is no error: only the "Default" entry remains.
  FillSkinList(empty, (dir / "nowhere").string());
  EXPECT_EQ(empty.Count(), 1);
}

TEST_F(OptionsDialogTest, ChosenSkinGoesToThePlayersValue) {
  struct Case {
    int steps;
    std::string stored;
  };
  // The list starts without a selection, so one Right reaches "Default" and two reach "Blue". The
  // registry text doubles each backslash, so the first value stands for \windows\; the folder of a
  // skin is stored with a slash at its end.
  const Case cases[] = {
      {1, "\"SkinDir\"=\"\\\\windows\\\\\""},
      {2, "\"SkinDir\"=\"" + (dir / "program").string() + "/skins/Blue/\""},
  };
  const fs::path machine = dir / "config" / "korvane" / "machine.reg";
  for (const auto& c : cases) {
    fs::create_directories(machine.parent_path());
    // These two settings say where the choice goes: SkinWMP names the key and SkinDirWMP the value
    // in it. The player's key belongs to the machine's file, not to the user's settings.
    WriteFile(SettingsFile(), kSettingsHead + "\"SkinDirWMP\"=\"SkinDir\"\n\"SkinWMP\"=\"Software\\\\Player\"\n");
    // Written anew for each case, since the save before added a value to it.
    WriteFile(machine, "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Player]\n");
    testing::FocusField(events, ui, id::kSkinList);
    for (int i = 0; i < c.steps; ++i) events.Press(Right);
    events.Press(SoftLeft);
    Run();
    EXPECT_EQ(result, 102);
    EXPECT_EQ(ReadFile(machine), "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Player]\n" + c.stored + "\n");
  }
}

}  // namespace
}  // namespace korvane::dialogs
