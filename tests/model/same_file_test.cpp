#include "platform/same_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/temp_dir.h"

namespace korvane::platform {
namespace {

using korvane::testing::TempDir;
using korvane::testing::WriteFile;
namespace fs = std::filesystem;

// On a file system that keeps letter case apart, two spellings are two
// files, however alike; and the probe that asks leaves nothing behind.
TEST(SameFile, OnlyPathsToOneFileAreTheSame) {
  TempDir dir;
  WriteFile(dir / "Rock.asx", "same bytes");
  WriteFile(dir / "ROCK.asx", "same bytes");
  fs::last_write_time(dir / "ROCK.asx", fs::last_write_time(dir / "Rock.asx"));
  fs::create_hard_link(dir / "Rock.asx", dir / "hard.asx");
  fs::create_symlink(dir / "Rock.asx", dir / "link.asx");
  fs::create_directory(dir / "sub");
  const auto at = [&](const char* name) { return (dir / name).string(); };
  struct Case {
    std::string a, b;
    bool same;
  } cases[] = {
      {at("Rock.asx"), at("Rock.asx"), true},     {at("Rock.asx"), at("sub/../Rock.asx"), true},
      {at("Rock.asx"), at("hard.asx"), true},     {at("Rock.asx"), at("ROCK.asx"), false},
      {at("Rock.asx"), at("link.asx"), false},  // a link is not what it leads to
      {at("Rock.asx"), at("missing.asx"), false}, {at("missing.asx"), at("missing.asx"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a << " / " << c.b;
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 5u);
}

}  // namespace
}  // namespace korvane::platform
