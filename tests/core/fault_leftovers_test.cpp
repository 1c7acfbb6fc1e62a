/*
 * Checks which files the clearing of leftovers removes and which it must spare. The first test
 * calls the platform function directly on one folder; the others go through the application's
 * ClearLeftovers on a full card, as a start would. Together they fix the limits of the sweep: it
 * goes by exact prefix, stays out of subfolders, removes links without touching their targets, and
 * spares a replacement still in progress.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/fault_card.h"
#include "platform/leftover_files.h"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;

TEST(LeftoverTempFiles, OnlyUnfinishedReplacementsGoAndLinksAreNeverFollowed) {
  TempDir dir;
  const fs::path card = dir / "card";
  fs::create_directories(card / ".korvane-tmp-folder");
  // This folder has the temporary prefix but holds a file named otherwise than the probe's, and it
  // must survive with its content.
  WriteFile(card / ".korvane-tmp-folder" / "kept", "a folder that is not a probe's");
  fs::create_directories(card / ".korvane-tmp-probe1");
  WriteFile(card / ".korvane-tmp-probe1" / "Rock.asx", "");  // a same-file probe that was killed
  WriteFile(dir / "outside.asx", "kept");
  WriteFile(card / ".korvane-tmp-a1B2c3", "half a playlist");
  WriteFile(card / "Rock.asx", "an album");
  WriteFile(card / "Rock.tmp", "not ours beside the albums");
  WriteFile(card / ".korvane-tmp", "no random part: still the prefix");
  WriteFile(card / ".KORVANE-TMP-x", "another spelling");
  fs::create_symlink(dir / "outside.asx", card / ".korvane-tmp-link");

  // The three are the probe1 folder, the a1B2c3 file and the link. The bare prefix without its
  // final dash, the upper-case spelling and Rock.tmp do not match.
  EXPECT_EQ(platform::RemoveLeftoverTempFiles(card.string()), 3);
  EXPECT_EQ(NamesIn(card),
            (std::set<std::string>{".KORVANE-TMP-x", ".korvane-tmp", ".korvane-tmp-folder", "Rock.asx", "Rock.tmp"}));
  // Removing the link must leave the file it points to.
  EXPECT_EQ(ReadFile(dir / "outside.asx"), "kept");
  // A missing folder and an empty path both count as nothing removed, not as an error.
  EXPECT_EQ(platform::RemoveLeftoverTempFiles((dir / "missing").string()), 0);
  EXPECT_EQ(platform::RemoveLeftoverTempFiles(""), 0);
}

TEST(LeftoverTempFiles, TheNextStartClearsTheCardTheSettingsAndTheRenameCopies) {
  FaultCard card;
  const FileTree before = card.Files();
  const fs::path temp = text::Utf16ToFileName(card.app->tempFolder);
  const fs::path places[] = {card.card, card.dir / "config" / "korvane", temp};
  for (const auto& place : places) WriteFile(place / ".korvane-tmp-Zz9Zz9", "left by a killed run");
  WriteFile(temp / "Pop.tmp", "a rename copy");
  // Planted one level below the card's top folder, to show that the sweep does not descend into
  // album folders.
  WriteFile(card.card / "Jazz" / ".korvane-tmp-Zz9Zz9", "not where Korvane writes");

  card.app->ClearLeftovers();
  int leftovers = 0;
  EXPECT_EQ(Differences(card.Files(&leftovers), before), "");
  // Four files with the temporary prefix were planted: the three in the listed places go, and the
  // one in Jazz remains.
  EXPECT_EQ(leftovers, 1);
  EXPECT_TRUE(fs::exists(card.card / "Jazz" / ".korvane-tmp-Zz9Zz9"));
}

// A second Korvane started on the same card (another login, another
// runtime folder, korvane-inspect alongside) clears leftovers at its start:
// the first one's replacement in progress is no leftover.
TEST(LeftoverTempFiles, AnotherStartSparesAReplacementStillBeingWritten) {
  FaultCard card;
  platform::ReplacingFile live;
  ASSERT_TRUE(live.Open((card.card / "Jazz.asx").string()));
  ASSERT_TRUE(live.Write("a playlist being generated"));
  // The sweep has to fall between Write and Commit, while the content is still in the temporary
  // file; had it been removed, Commit would have nothing to put in place.
  card.app->ClearLeftovers();
  ASSERT_TRUE(live.Commit());
  EXPECT_EQ(ReadFile(card.card / "Jazz.asx"), "a playlist being generated");
}

// With the settings file a link into a dotfiles folder, a killed write
// leaves its temporary file there, beside the link's target.
TEST(LeftoverTempFiles, ALinkedSettingsFileHasItsLeftoversClearedBesideItsTarget) {
  FaultCard card;
  const fs::path dotfiles = card.dir / "dotfiles", settings = card.dir / "config" / "korvane" / "registry.reg";
  fs::create_directories(dotfiles);
  // The real file moves first, so that its old path is free for the link.
  fs::rename(settings, dotfiles / "korvane.reg");
  fs::create_symlink(dotfiles / "korvane.reg", settings);
  WriteFile(dotfiles / ".korvane-tmp-Zz9Zz9", "left by a killed run");
  card.app->ClearLeftovers();
  EXPECT_EQ(NamesIn(dotfiles), std::set<std::string>{"korvane.reg"});
  // The settings path must still be a link, not a plain file put in its place.
  EXPECT_TRUE(fs::is_symlink(settings));
}

}  // namespace
}  // namespace korvane::testing
