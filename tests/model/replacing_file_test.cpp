#include "platform/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/temp_dir.h"
#include "platform/leftover_files.h"

namespace korvane::platform {
namespace {

using korvane::testing::NamesIn;
using korvane::testing::ReadFile;
using korvane::testing::TempDir;
using korvane::testing::WriteFile;
namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

mode_t UsualMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Another process on the same card clearing leftovers at its start must not
// take the temporary file of a replacement still being written.
TEST(ReplacingFile, ALiveReplacementIsNoLeftoverButAKilledOnesFileIs) {
  TempDir dir;
  WriteFile(dir / ".korvane-tmp-dead01", "left by a killed run");
  ReplacingFile file;
  ASSERT_TRUE(file.Open((dir / "Album.asx").string()));
  ASSERT_TRUE(file.Write("new"));
  EXPECT_EQ(RemoveLeftoverTempFiles(dir.Path().string()), 1);
  EXPECT_EQ(NamesIn(dir.Path()).size(), 1u);  // the live one only
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"Album.asx"});
  EXPECT_EQ(ReadFile(dir / "Album.asx"), "new");
}

// The mode is taken from the file replaced only when that is a plain file,
// and never with its special bits: a link to a set-user-id program outside
// the card must not lend its mode to a playlist.
TEST(ReplacingFile, ModeComesOnlyFromAPlainFileAndNeverWithSpecialBits) {
  TempDir dir;
  WriteFile(dir / "program", "#!/bin/sh\n");
  ::chmod((dir / "program").c_str(), 04755);
  fs::create_symlink(dir / "program", dir / "Linked.asx");
  WriteFile(dir / "Plain.asx", "old");
  ::chmod((dir / "Plain.asx").c_str(), 06750);
  WriteFile(dir / "Private.asx", "old");
  ::chmod((dir / "Private.asx").c_str(), 0600);

  const struct {
    const char* name;
    mode_t expected;
  } cases[] = {{"Linked.asx", UsualMode()}, {"Plain.asx", 0750}, {"Private.asx", 0600}, {"New.asx", UsualMode()}};
  for (const auto& c : cases) {
    ReplacingFile file;
    ASSERT_TRUE(file.Open((dir / c.name).string())) << c.name;
    ASSERT_TRUE(file.Write("playlist"));
    ASSERT_TRUE(file.Commit()) << c.name;
    EXPECT_EQ(ModeOf(dir / c.name), c.expected) << c.name;
  }
  EXPECT_EQ(ModeOf(dir / "program"), 04755u);
  EXPECT_EQ(ReadFile(dir / "program"), "#!/bin/sh\n");
}

// A card unmounted lazily (or its folder moved) while a generation writes:
// the rename and the clean-up stay in the folder the file was made in, and
// nothing happens at the path that now leads elsewhere.
TEST(ReplacingFile, AFolderMovedAwayKeepsItsRenameAndItsCleanUp) {
  for (const bool commit : {false, true}) {
    TempDir dir;
    fs::create_directory(dir / "card");
    ReplacingFile file;
    ASSERT_TRUE(file.Open((dir / "card" / "Album.asx").string()));
    ASSERT_TRUE(file.Write("new"));
    fs::rename(dir / "card", dir / "moved");
    fs::create_directory(dir / "card");
    if (commit) {
      EXPECT_TRUE(file.Commit());
      EXPECT_EQ(NamesIn(dir / "moved"), std::set<std::string>{"Album.asx"});
    } else {
      file.Abandon();
      EXPECT_TRUE(NamesIn(dir / "moved").empty());
    }
    EXPECT_TRUE(NamesIn(dir / "card").empty()) << commit;
  }
}

}  // namespace
}  // namespace korvane::platform
