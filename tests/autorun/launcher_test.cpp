// The launcher over a folder of our own: what each command line does, which
// shortcut opens, that bad shortcuts and targets only beep, and that a card
// never gets anything but the installed korvane started.
#include "launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "autorun_texts.h"
#include "shortcut.h"

namespace korvane::autorun {
namespace {

namespace fs = std::filesystem;

// Gives each test a new temporary folder holding an executable "korvane", and records starts,
// beeps and errors instead of performing them. The records add up over several runs within a test,
// so loops that expect an exact count per pass clear them first.
class LauncherTest : public ::testing::Test {
 protected:
  LauncherTest() {
    std::string pattern = (fs::temp_directory_path() / "korvane-autorun-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the folder's name is read from pattern only
    // afterwards. Without a folder no test could mean anything, hence the abort.
    if (!::mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
    program_ = Program("korvane", 0755);
  }
  ~LauncherTest() override {
    // The overload taking an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  void Write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the launcher reads it. An existing file is replaced.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::string Program(const std::string& name, mode_t mode) {
    Write(name, "#!/bin/sh\n");
    ::chmod((folder_ / name).c_str(), mode);
    return (folder_ / name).string();
  }
  // Builds the shortcut form: the path's length in characters, "#", then the path, as in
  // "16#/usr/bin/korvane".
  static std::string ShortcutTo(const std::string& path) { return std::to_string(CharacterCount(path)) + "#" + path; }

  // Runs the launcher on the folder, with `program_` as the installed
  // korvane, and records what it did.
  int Run(std::string_view commandLine) {
    // Built anew for each run, so a test that changes program_ affects the next run.
    const LauncherActions actions{
        folder_.string(),
        program_,
        [this](const std::string& program) { started.push_back(program); },
        [this] { ++beeps; },
        [this](std::string_view caption, std::string_view text) {
          errors.push_back(std::string(caption) + ": " + std::string(text));
        },
    };
    return RunLauncher(commandLine, actions);
  }

  fs::path folder_;
  std::string program_;
  std::vector<std::string> started;
  int beeps = 0;
  std::vector<std::string> errors;
};

TEST_F(LauncherTest, InstallStartsTheShortcutsProgram) {
  Write("Korvane.lnk", ShortcutTo(program_));
  EXPECT_EQ(Run("install"), 0);
  EXPECT_EQ(started, std::vector<std::string>{program_});
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(LauncherTest, UninstallDoesNothingAtAll) {
  Write("Korvane.lnk", ShortcutTo(program_));
  EXPECT_EQ(Run("uninstall"), 0);
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(LauncherTest, AnyOtherCommandLineIsAnErrorNotAnInstall) {
  Write("Korvane.lnk", ShortcutTo(program_));
  // The word must match exactly: other capitals, a space before or after it, or a further word
  // that is no absolute folder all fail. The good shortcut written above shows that the command
  // line alone prevents the start.
  for (const char* commandLine : {"", "Install", "INSTALL", "install ", " install", "install now", "Uninstall"}) {
    errors.clear();
    EXPECT_EQ(Run(commandLine), 0) << commandLine;
    EXPECT_EQ(errors, std::vector<std::string>{"Autorun Error: Commande incorrecte"}) << '"' << commandLine << '"';
  }
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(beeps, 0);
}

TEST_F(LauncherTest, OnlyTheFirstShortcutInNameOrderOpens) {
  const std::string other = Program("other", 0755);
  // Letters are folded for the order, and the extension is matched in any case.
  Write("b.lnk", ShortcutTo(other));
  Write("A.LNK", ShortcutTo(program_));
  // This name would sort first, but its extension keeps it out, which leaves A.LNK ahead of b.lnk.
  Write("0.txt", ShortcutTo(other));
  Run("install");
  EXPECT_EQ(started, std::vector<std::string>{program_});
}

TEST_F(LauncherTest, NoShortcutOrNoFolderBeeps) {
  Run("install");
  EXPECT_EQ(beeps, 1);
  // An empty folder name stands for a launcher that does not know its own folder. The beep count
  // carries on from the run above, so 2 means one beep for each run.
  const LauncherActions nowhere{"", program_, [this](const std::string& p) { started.push_back(p); },
                                [this] { ++beeps; }, [](std::string_view, std::string_view) {}};
  RunLauncher("install", nowhere);
  EXPECT_EQ(beeps, 2);
  EXPECT_TRUE(started.empty());
}

TEST_F(LauncherTest, BadShortcutsAndTargetsBeepInsteadOfStarting) {
  const std::string readOnly = Program("notes", 0644);
  fs::create_directory(folder_ / "sub");
  // Each case breaks one rule. The "9#" count is too small because the path includes the long
  // temporary folder name, while "7#korvane" counts correctly and fails only for not being
  // absolute.
  const std::string cases[] = {
      ShortcutTo(readOnly),                        // target not executable
      ShortcutTo((folder_ / "sub").string()),      // target a folder
      ShortcutTo((folder_ / "missing").string()),  // target missing
      "9#" + program_,                             // length does not match
      program_,                                    // no "#"
      "x#" + program_,                             // not a number
      "99999999999999999999999#" + program_,       // a number too large
      "7#korvane",                                 // relative path
      "",                                          // empty file
  };
  for (const std::string& shortcut : cases) {
    beeps = 0;
    Write("Korvane.lnk", shortcut);
    Run("install");
    EXPECT_EQ(beeps, 1) << shortcut;
  }
  // Not cleared inside the loop, so this one check covers all the cases.
  EXPECT_TRUE(started.empty());
}

TEST_F(LauncherTest, AShortcutThatIsALinkIsNotFollowed) {
  Write("real", ShortcutTo(program_));
  // The link leads to a well-formed shortcut for a startable program, so the beep can come only
  // from its being a link.
  fs::create_symlink(folder_ / "real", folder_ / "Korvane.lnk");
  Run("install");
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(started.empty());
}

// The reason shown for starting nothing, as the launcher writes it.
std::string Refused(std::uint32_t reason) {
  // Joins caption and reason with ": ", the form in which Run records errors, so the two can be
  // compared directly.
  return std::string(FindLauncherText(ErrorCaption)) + ": " + FindLauncherText(reason);
}

// A card handed to the user, its folder given on the command line as the
// insertion hook does: whatever its shortcut names, nothing of the card runs.
class CardLauncherTest : public LauncherTest {
 protected:
  CardLauncherTest() { fs::create_directories(card_); }
  std::string CardProgram(const std::string& name) {
    const std::string path = (card_ / name).string();
    std::ofstream(path) << "#!/bin/sh\ntouch marker\n";
    ::chmod(path.c_str(), 0755);
    return path;
  }
  void CardShortcut(const std::string& target) { std::ofstream(card_ / "Korvane.lnk") << ShortcutTo(target); }
  int RunOnCard(const std::string& word = "install") { return Run(word + " " + card_.string()); }

  // Initialised after the base constructor has set folder_ and before this class's constructor
  // body creates the directories, so the path is complete by then.
  fs::path card_ = folder_ / "MUSIC" / "2577";
};

TEST_F(CardLauncherTest, AShortcutToAnythingButTheInstalledKorvaneStartsNothing) {
  const std::string elsewhere = Program("other", 0755);
  fs::create_symlink(elsewhere, card_ / "link-to-other");
  const std::string cases[] = {
      CardProgram("autorun"),              // the card's own launcher
      CardProgram("korvane"),              // a program that only wears the name
      (card_ / "link-to-other").string(),  // a link on the card to another program
      elsewhere,                           // any other executable of the machine
  };
  for (const std::string& target : cases) {
    // Beeps and errors start afresh for each target, so each must give exactly one of both;
    // started is left to add up for the check after the loop.
    beeps = 0;
    errors.clear();
    CardShortcut(target);
    EXPECT_EQ(RunOnCard(), 0);
    EXPECT_EQ(beeps, 1) << target;
    EXPECT_EQ(errors, std::vector<std::string>{Refused(NotTheInstalledProgram)}) << target;
  }
  EXPECT_TRUE(started.empty());
}

TEST_F(CardLauncherTest, TheInstalledKorvaneStartsThroughAnyPathThatNamesIt) {
  fs::create_symlink(program_, card_ / "korvane-link");
  // Three spellings of one file: the installed path, a link on the card, and a path through "..",
  // which resolves because the fixture has created MUSIC.
  for (const std::string& target :
       {program_, (card_ / "korvane-link").string(), (folder_ / "MUSIC" / ".." / "korvane").string()}) {
    started.clear();
    CardShortcut(target);
    RunOnCard();
    // The installed path is started, never the card's spelling of it.
    EXPECT_EQ(started, std::vector<std::string>{program_}) << target;
  }
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(CardLauncherTest, TheFolderGivenIsReadInsteadOfTheLaunchersOwn) {
  // A good shortcut in the launcher's own folder acts as bait: if that folder were read, korvane
  // would start and the checks below would fail.
  Write("Korvane.lnk", ShortcutTo(program_));
  CardShortcut(CardProgram("autorun"));
  RunOnCard();
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(beeps, 1);

  // With the card's shortcut gone, the launcher reports that there is none and does not fall back
  // to the one in its own folder.
  fs::remove(card_ / "Korvane.lnk");
  errors.clear();
  RunOnCard();
  EXPECT_EQ(errors, std::vector<std::string>{Refused(NoShortcut)});
  EXPECT_TRUE(started.empty());
}

TEST_F(CardLauncherTest, WithoutAnInstalledKorvaneNothingStarts) {
  CardShortcut(program_);
  for (const std::string& installed : {std::string(), (folder_ / "missing").string(), Program("plain", 0644)}) {
    // The shortcut was written before this change and still names a startable program, so only the
    // installed path varies: empty, missing, then not executable.
    program_ = installed;
    errors.clear();
    RunOnCard();
    EXPECT_EQ(errors, std::vector<std::string>{Refused(NoInstalledProgram)}) << installed;
  }
  EXPECT_TRUE(started.empty());
}

TEST_F(CardLauncherTest, UninstallWithTheFolderDoesNothingAndAFolderMustBeAbsolute) {
  CardShortcut(program_);
  EXPECT_EQ(RunOnCard("uninstall"), 0);
  EXPECT_TRUE(started.empty());
  EXPECT_TRUE(errors.empty());
  // A relative folder, a second space that becomes part of the folder, and a capital in the word.
  // Each gives an error without a beep, whereas a refused shortcut gives both.
  for (const std::string& commandLine :
       {std::string("install MUSIC/2577"), "install  " + card_.string(), "Install " + card_.string()}) {
    errors.clear();
    Run(commandLine);
    EXPECT_EQ(errors, std::vector<std::string>{Refused(BadCommandLine)}) << commandLine;
  }
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(beeps, 0);
}

// The count is checked in characters: the path with the accented letter has 9 characters in 10
// bytes, so "9#" passes and "10#" fails. A leading zero is accepted, but a sign, a space or a
// second line break is not. In the last case the 5 matches the path's length, so the zero byte is
// what gets it refused; the explicit length 7 keeps the view from ending at that byte.
TEST(ParseShortcut, AcceptsTheFormAndOneLineBreak) {
  struct Case {
    std::string_view text;
    std::optional<std::string> path;
  } cases[] = {
      {"16#/usr/bin/korvane", "/usr/bin/korvane"},
      {"16#/usr/bin/korvane\n", "/usr/bin/korvane"},
      {"16#/usr/bin/korvane\r\n", "/usr/bin/korvane"},
      {"016#/usr/bin/korvane", "/usr/bin/korvane"},
      {"9#/opt/k\xc3\xa9/k", "/opt/k\xc3\xa9/k"},  // characters, not bytes
      {"10#/opt/k\xc3\xa9/k", std::nullopt},
      {"16#/usr/bin/korvane\n\n", std::nullopt},
      {"+16#/usr/bin/korvane", std::nullopt},
      {" 16#/usr/bin/korvane", std::nullopt},
      {"#/usr/bin/korvane", std::nullopt},
      {"1#/", "/"},
      {"0#", std::nullopt},
      {std::string_view("5#/a\0bc", 7), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseShortcut(c.text), c.path) << c.text;
  // The count is right, since "/" and the letters make exactly kMaxShortcutBytes characters. The
  // digits and "#" in front push the whole text over the limit, so size alone is the reason for
  // refusal.
  EXPECT_EQ(ParseShortcut(std::to_string(kMaxShortcutBytes) + "#/" + std::string(kMaxShortcutBytes - 1, 'a')),
            std::nullopt);
}

}  // namespace
}  // namespace korvane::autorun
