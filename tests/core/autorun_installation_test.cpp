// The card's autorun folder put on and taken off by command 40093, on real
// folders and on an exFAT card: copies never replace, removal takes every
// file, links on the card lead nowhere, and what could not be done is told.
#include "shell/autorun_installation.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/app_on_card.h"
#include "core/exfat_card.h"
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

  // Runs the command with `key` answering the question and returns the
  // text of the box that follows it, as MessageText reads it; empty when
  // none follows.
  std::string MessageAfter(ui::VirtualKey key) {
    ui::Ui& ui = card.NewScreen();
    std::string shown;
    card.Events().Press(key).Then([&] { shown = MessageText(); }).Press(ui::vk::SoftLeft);
    RunAutorunCommand(ui, *card.app, source.string());
    return shown;
  }

  // The lines inside the box on the screen joined by blanks, so that a text
  // is found whatever its line breaks.
  std::string MessageText() {
    const std::string border = "\u2502";
    std::string text;
    for (int y = 0; y < 20; ++y) {
      const std::string row = card.Row(y);
      const auto left = row.find(border), right = row.rfind(border);
      if (left == std::string::npos || left == right) continue;
      std::string inside = row.substr(left + border.size(), right - left - border.size());
      inside.erase(0, inside.find_first_not_of(' '));
      inside.erase(inside.find_last_not_of(' ') + 1);
      if (inside.empty()) continue;
      if (!text.empty()) text += ' ';
      text += inside;
    }
    return text;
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
  EXPECT_TRUE(InstallAutorunFiles(card.card.string(), source.string()).Done());
  EXPECT_TRUE(InstallAutorunFiles(card.card.string(), source.string()).Done());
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
  EXPECT_FALSE(InstallAutorunFiles(card.card.string(), source.string()).Done());
  EXPECT_EQ(Names(outside), std::set<std::string>{"precious"});
  EXPECT_TRUE(fs::is_symlink(autorun));
}

TEST_F(AutorunInstallationTest, AMissingSourceLeavesAnEmptyFolder) {
  EXPECT_TRUE(InstallAutorunFiles(card.card.string(), (card.dir / "nowhere").string()).Done());
  EXPECT_TRUE(InstallAutorunFiles(card.card.string(), "").Done());
  EXPECT_EQ(Names(autorun), std::set<std::string>{});
}

TEST_F(AutorunInstallationTest, NoTellsWhatStaysOnTheCardInTheLanguageOfTheRun) {
  fs::create_directories(autorun / "keep");
  fs::create_symlink(card.dir / "elsewhere", autorun / "link");
  WriteFile(autorun / "autorun", "x");
  const AutorunChange change = RemoveAutorunFiles(card.card.string());
  EXPECT_EQ(change.undone, (std::vector<std::string>{"2577/keep", "2577/link"}));
  EXPECT_TRUE(change.synced);
  EXPECT_FALSE(fs::exists(autorun / "autorun"));

  const struct {
    std::int32_t language;
    std::string message;
  } cases[] = {
      {resources::EnglishOffset,
       "(X) Autorun could not be taken off the card completely. Still there: 2577/keep, 2577/link"},
      {resources::FrenchOffset,
       "(X) Le lancement automatique n'a pas pu \u00eatre retir\u00e9 enti\u00e8rement de la carte. "
       "Il y reste : 2577/keep, 2577/link"},
  };
  for (const auto& c : cases) {
    card.SetLanguage(c.language);
    EXPECT_EQ(MessageAfter(ui::vk::SoftRight), c.message);
  }
}

TEST_F(AutorunInstallationTest, AMessageNamesTheFirstThreeEntriesLeft) {
  for (const char* name : {"d", "b", "a", "c"}) fs::create_directories(autorun / name);
  EXPECT_EQ(MessageAfter(ui::vk::SoftRight),
            "(X) Autorun could not be taken off the card completely. Still there: 2577/a, 2577/b, 2577/c, \u2026");
}

TEST_F(AutorunInstallationTest, A2577ThatIsNoFolderIsToldForYesAndNo) {
  WriteFile(autorun, "someone else's file");
  EXPECT_EQ(MessageAfter(ui::vk::SoftLeft), "(X) Autorun could not be put on the card completely. Not copied: 2577");
  EXPECT_EQ(MessageAfter(ui::vk::SoftRight),
            "(X) Autorun could not be taken off the card completely. Still there: 2577");
  EXPECT_EQ(ReadFile(autorun), "someone else's file");
}

TEST_F(AutorunInstallationTest, WhatIsDoneTellsNothing) {
  EXPECT_EQ(MessageAfter(ui::vk::SoftLeft), "");   // installed
  EXPECT_EQ(MessageAfter(ui::vk::SoftLeft), "");   // already there
  EXPECT_EQ(MessageAfter(ui::vk::SoftRight), "");  // removed
  EXPECT_EQ(MessageAfter(ui::vk::SoftRight), "");  // nothing to remove
  EXPECT_FALSE(fs::exists(autorun));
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

// On a real exFAT card: what a full card and a FUSE card do to the folder.
class AutorunOnExfat : public testing::ExfatCardTest {
 protected:
  AutorunOnExfat() {
    fs::create_directories(source);
    WriteFile(source / "autorun", std::string(100000, 'L'));
    WriteFile(source / "Korvane.lnk", "16#/usr/bin/korvane");
  }
  std::string CardPath() const { return Card().string(); }
  std::vector<std::string> Entries(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
  }

  testing::TempDir program;
  fs::path source = program / "2577";
};

TEST_F(AutorunOnExfat, AFullCardTellsEveryFileNotCopiedAndKeepsNoPiece) {
  fs::create_directory(Card() / "2577");
  // Every free cluster taken: written until the card refuses a single byte.
  const int filler = ::open((Card() / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(filler, 0);
  // exFAT refuses a write it cannot take whole, so the pieces get smaller.
  const std::string block(64 << 10, 'x');
  for (std::size_t piece = block.size(); piece > 0; piece /= 2)
    while (::write(filler, block.data(), piece) > 0) {
    }
  ::close(filler);
  const AutorunChange change = InstallAutorunFiles(CardPath(), source.string());
  EXPECT_EQ(change.undone, (std::vector<std::string>{"2577/Korvane.lnk", "2577/autorun"}));
  EXPECT_EQ(Entries(Card() / "2577"), std::vector<std::string>{});
}

TEST_F(AutorunOnExfat, ALauncherStillOpenOnAFuseCardIsTold) {
  EXPECT_TRUE(InstallAutorunFiles(CardPath(), source.string()).Done());
  // The launcher still running from the card: FUSE keeps its file under a
  // hidden name of its own until it is closed.
  const int running = ::open((Card() / "2577" / "autorun").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(running, 0);
  const AutorunChange change = RemoveAutorunFiles(CardPath());
  ::close(running);
  ASSERT_EQ(change.undone.size(), 1u);
  EXPECT_TRUE(change.undone.front().starts_with("2577/.fuse_hidden")) << change.undone.front();
  EXPECT_TRUE(fs::is_directory(Card() / "2577"));
}

}  // namespace
}  // namespace korvane::shell
