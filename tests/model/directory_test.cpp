/*
 * Builds small folder trees in a temporary folder and compares what the directory listing, the
 * pattern matcher and the free space query report with fixed tables. The listings carry most of
 * the weight: order, attribute bits and the wide form of a name are read from the returned
 * entries. Failures have no error channel here, so a path that cannot be listed must give an empty
 * list and one that cannot be measured must give zero.
 */
#include "platform/directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/temp_dir.h"
#include "platform/free_space.h"
#include "text/unicode.h"

namespace korvane::platform {
namespace {

using testing::TempDir;
using testing::WriteFile;

namespace fs = std::filesystem;

// Keeps the order of the listing, so comparing the result checks the sorting as well as the
// selection.
std::vector<std::string> Names(const std::vector<DirectoryEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  return names;
}

TEST(Directory, PatternsIgnoreAsciiCaseAndStarDotStarMatchesAll) {
  const struct {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"album.asx", "*.asx", true},
      {"ALBUM.ASX", "*.asx", true},
      {".asx", "*.asx", true},
      {"album.asxx", "*.asx", false},
      {"album.as", "*.asx", false},
      {"asx", "*.asx", false},
      {"a.b.asx", "*.asx", true},
      {"noext", "*.*", true},
      {"x.mp3", "*.*", true},
      {"TEMP.ASX", "temp.asx", true},
      {"temp.asx.x", "temp.asx", false},
      {"Korvane 07", "Korvane *", true},
      {"korvane", "Korvane *", false},
      {"\xc3\x89t\xc3\xa9.mp3", "*.MP3", true},  // only ASCII letters fold; other bytes stand for themselves
      {"\xc3\x89", "\xc3\xa9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

// Letters fold to lower case, so "_" (0x5F) comes before every letter.
TEST(Directory, ListingIsSortedByFoldedNameThenBytes) {
  TempDir dir;
  // "A.asx" and "a.asx" must be two files, so the temporary folder has to be on a file system that
  // tells case apart. Their folded names are equal and the bytes decide: 0x41 before 0x61.
  for (const char* name : {"b.asx", "a.asx", "A.asx", "_x.asx", "C.ASX", "notes.txt", "\xff.asx"})
    WriteFile(dir / name, "");
  EXPECT_EQ(Names(ListDirectory(dir.Path().string(), "*.asx")),
            (std::vector<std::string>{"_x.asx", "A.asx", "a.asx", "b.asx", "C.ASX", "\xff.asx"}));
  const auto all = ListDirectory(dir.Path().string());
  EXPECT_EQ(all.size(), 7u);  // "." and ".." never
  const auto odd = ListDirectory(dir.Path().string(), "\xff*");
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_EQ(text::Utf16ToFileName(odd[0].wideName), "\xff.asx");  // a name that is not UTF-8 survives
}

TEST(Directory, AttributesTakeTheHandsetsBitsAndLinksAreNotFollowed) {
  TempDir dir;
  WriteFile(dir / "plain", "");
  WriteFile(dir / "locked", "");
  // The missing write bit of the owner is what the listing must turn into kAttributeReadOnly.
  fs::permissions(dir / "locked", fs::perms::owner_write, fs::perm_options::remove);
  WriteFile(dir / ".hidden", "");
  fs::create_directory(dir / "folder");
  fs::create_directory_symlink(dir / "folder", dir / "link");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);

  // Rows stand in listing order, since the loop below pairs them with the entries by index; "."
  // (0x2E) puts ".hidden" before the letters.
  const struct {
    const char* name;
    std::uint32_t attributes;
    bool regular;
  } expected[] = {
      {".hidden", kAttributeHidden, true},    {"fifo", 0, false},
      {"folder", kAttributeDirectory, false}, {"link", kAttributeReparsePoint, false},
      {"locked", kAttributeReadOnly, true},   {"plain", 0, true},
  };
  const auto entries = ListDirectory(dir.Path().string());
  // Stops the test on a different count, as the loop would otherwise read past the end of the
  // table.
  ASSERT_EQ(entries.size(), std::size(expected));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].name, expected[i].name);
    EXPECT_EQ(entries[i].attributes, expected[i].attributes) << expected[i].name;
    EXPECT_EQ(entries[i].isRegularFile, expected[i].regular) << expected[i].name;
  }
}

TEST(Directory, MissingFolderOrFileGivesAnEmptyList) {
  TempDir dir;
  WriteFile(dir / "file", "");
  EXPECT_TRUE(ListDirectory((dir / "missing").string()).empty());
  EXPECT_TRUE(ListDirectory((dir / "file").string()).empty());
  EXPECT_TRUE(ListDirectory("").empty());
}

TEST(FreeBytes, ReadsTheVolumeOrGivesZero) {
  TempDir dir;
  EXPECT_GT(FreeBytes(dir.Path().string()), 0u);
  EXPECT_EQ(FreeBytes((dir / "missing").string()), 0u);
  EXPECT_EQ(FreeBytes(""), 0u);
}

}  // namespace
}  // namespace korvane::platform
