#include "core/exfat_card.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/temp_dir.h"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

// Whether `folder` is a mount point, by the mount point field of mountinfo.
bool MountedAt(const fs::path& folder) {
  std::ifstream mounts("/proc/self/mountinfo");
  for (std::string line; std::getline(mounts, line);) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point;
    if (fields >> id >> parent >> device >> root >> point && point == folder.string()) return true;
  }
  return false;
}

// Whether a loop device still has `image` behind it, even once the file is
// deleted (its name then ends in " (deleted)").
bool AttachedToLoop(const fs::path& image) {
  for (const auto& block : fs::directory_iterator("/sys/block")) {
    if (!block.path().filename().string().starts_with("loop")) continue;
    const std::string backing = ReadFile(block.path() / "loop" / "backing_file");
    if (backing == image.string() + "\n" || backing == image.string() + " (deleted)\n") return true;
  }
  return false;
}

class ExfatCardFixture : public ExfatCardTest {};

// What the tests on this card count on: one file whatever the spelling,
// listed as written; no links; the characters exFAT refuses refused.
TEST_F(ExfatCardFixture, NamesCompareWithoutCaseAndLinksAndForbiddenCharactersAreRefused) {
  WriteFile(Card() / "Rock.asx", "rock");
  EXPECT_EQ(ReadFile(Card() / "ROCK.asx"), "rock");
  WriteFile(Card() / "rock.ASX", "again");
  EXPECT_EQ(ReadFile(Card() / "Rock.asx"), "again");
  EXPECT_EQ(Names(Card()), std::vector<std::string>{"Rock.asx"});

  std::error_code error;
  fs::create_symlink("Rock.asx", Card() / "link.asx", error);
  EXPECT_TRUE(error) << "a link made on the card";

  for (const char* name : {"a\"b", "a*b", "a:b", "a<b", "a>b", "a?b", "a\\b", "a|b", "a\001b"}) {
    WriteFile(Card() / name, "x");
    EXPECT_FALSE(fs::exists(Card() / name)) << name;
  }
  EXPECT_EQ(Names(Card()), std::vector<std::string>{"Rock.asx"});
}

// A card that goes leaves no mount and no loop device behind, while
// another card stays mounted beside it.
TEST_F(ExfatCardFixture, UnmountedAndDetachedWhenItGoes) {
  fs::path point, image;
  {
    ExfatCard other;
    ASSERT_EQ(other.Outcome(), ExfatCard::State::kMounted) << other.Problem();
    point = other.Path();
    image = other.Image();
    ASSERT_TRUE(MountedAt(point));
    ASSERT_TRUE(AttachedToLoop(image));
  }
  EXPECT_FALSE(MountedAt(point));
  EXPECT_FALSE(AttachedToLoop(image));
  EXPECT_FALSE(fs::exists(point.parent_path()));
  EXPECT_TRUE(MountedAt(Card()));
}

}  // namespace
}  // namespace korvane::testing
