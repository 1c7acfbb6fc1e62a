// The card's autorun folder put on and taken off by command 40093, on real
// folders: copies never replace, removal takes every file, and links on the
// card lead nowhere.
#include "shell/autorun_installation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/app_on_card.h"
#include "core/temp_dir.h"
#include "ui/keys.h"

namespace korvane::shell {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

class AutorunInstallationTest : public ::testing::Test {
 protected:
  AutorunInstallationTest() {
    fs::create_directories(source);
    WriteFile(source / "autorun", "launcher v2");
    fs::permissions(source / "autorun", fs::perms(0755));
    WriteFile(source / "Korvane.lnk", "16#/usr/bin/korvane");
    fs::create_directory(source / "sub");
    WriteFile(source / "sub" / "inner", "x");
  }

  std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }

  // Runs the command with `key` answering the question.
  bool RunCommand(ui::VirtualKey key) {
    ui::Ui& ui = card.NewScreen();
    card.Events().Press(key);
    return RunAutorunCommand(ui, *card.app, source.string());
  }

  testing::AppOnCard card;
  fs::path source = card.dir / "program" / "2577";
  fs::path autorun = card.card / "2577";
};

TEST_F(AutorunInstallationTest, YesCopiesTheFilesButNoFolder) {
  EXPECT_TRUE(RunCommand(ui::vk::SoftLeft));
  EXPECT_EQ(Names(autorun), (std::set<std::string>{"Korvane.lnk", "autorun"}));
  EXPECT_EQ(ReadFile(autorun / "autorun"), "launcher v2");
  EXPECT_EQ(fs::status(autorun / "autorun").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
}

TEST_F(AutorunInstallationTest, InstallingTwiceKeepsTheOlderFiles) {
  fs::create_directory(autorun);
  WriteFile(autorun / "autorun", "launcher v1");
  EXPECT_TRUE(InstallAutorunFiles(card.card.string(), source.string()));
  EXPECT_TRUE(InstallAutorunFiles(card.card.string(), source.string()));
  EXPECT_EQ(ReadFile(autorun / "autorun"), "launcher v1");
  EXPECT_EQ(ReadFile(autorun / "Korvane.lnk"), "16#/usr/bin/korvane");
}

TEST_F(AutorunInstallationTest, NoRemovesEveryFileThenTheFolder) {
  fs::create_directory(autorun);
  for (const char* name : {"autorun", "Korvane.lnk", "someone-elses.txt", ".hidden"}) WriteFile(autorun / name, "x");
  EXPECT_TRUE(RunCommand(ui::vk::SoftRight));
  EXPECT_FALSE(fs::exists(autorun));
  EXPECT_EQ(Names(card.card), std::set<std::string>{});
}

TEST_F(AutorunInstallationTest, NoWithoutAnAutorunFolderChangesNothing) {
  WriteFile(card.card / "album.asx", "x");
  EXPECT_TRUE(RunCommand(ui::vk::SoftRight));
  EXPECT_EQ(Names(card.card), std::set<std::string>{"album.asx"});
  EXPECT_EQ(card.screen->renderer.Beeps(), 0);
}

TEST_F(AutorunInstallationTest, ASubFolderStaysAndKeepsTheFolder) {
  fs::create_directories(autorun / "keep");
  WriteFile(autorun / "autorun", "x");
  RemoveAutorunFiles(card.card.string());
  EXPECT_EQ(Names(autorun), std::set<std::string>{"keep"});
}

TEST_F(AutorunInstallationTest, LinksOnTheCardAreNeverFollowed) {
  const fs::path outside = card.dir / "outside";
  fs::create_directory(outside);
  WriteFile(outside / "precious", "mine");

  // A link inside the folder is not deleted through, nor removed.
  fs::create_directory(autorun);
  fs::create_symlink(outside / "precious", autorun / "link");
  RemoveAutorunFiles(card.card.string());
  EXPECT_EQ(ReadFile(outside / "precious"), "mine");
  EXPECT_TRUE(fs::is_symlink(autorun / "link"));

  // A link named like a copied file is not written through.
  fs::create_symlink(outside / "precious", autorun / "autorun");
  InstallAutorunFiles(card.card.string(), source.string());
  EXPECT_EQ(ReadFile(outside / "precious"), "mine");
  EXPECT_TRUE(fs::is_symlink(autorun / "autorun"));

  // The autorun folder itself a link to somewhere else: neither emptied nor filled.
  fs::remove_all(autorun);
  fs::create_directory_symlink(outside, autorun);
  RemoveAutorunFiles(card.card.string());
  EXPECT_FALSE(InstallAutorunFiles(card.card.string(), source.string()));
  EXPECT_EQ(Names(outside), std::set<std::string>{"precious"});
  EXPECT_TRUE(fs::is_symlink(autorun));
}

TEST_F(AutorunInstallationTest, AMissingSourceLeavesAnEmptyFolder) {
  EXPECT_TRUE(InstallAutorunFiles(card.card.string(), (card.dir / "nowhere").string()));
  EXPECT_TRUE(InstallAutorunFiles(card.card.string(), ""));
  EXPECT_EQ(Names(autorun), std::set<std::string>{});
}

TEST_F(AutorunInstallationTest, NoCardBeepsAndAsksNothing) {
  card.app->cards.listed = "";
  ui::Ui& ui = card.NewScreen();
  EXPECT_FALSE(RunAutorunCommand(ui, *card.app, source.string()));
  EXPECT_EQ(card.screen->renderer.Beeps(), 1);
  EXPECT_TRUE(card.Events().Done());
}

TEST_F(AutorunInstallationTest, TheQuestionIsAskedInTheLanguageOfTheRun) {
  ui::Ui& ui = card.NewScreen();
  card.Events().Then([&] {
    const std::string screen = card.Screen();
    EXPECT_NE(screen.find("Korvane"), std::string::npos) << screen;
    EXPECT_NE(screen.find("To activate autorun"), std::string::npos) << screen;
  });
  card.Events().Press(ui::vk::SoftRight);
  RunAutorunCommand(ui, *card.app, source.string());
}

}  // namespace
}  // namespace korvane::shell
