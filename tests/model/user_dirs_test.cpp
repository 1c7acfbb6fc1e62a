/*
 * Checks how folder paths are normalised and how the private temporary folder and the runtime
 * folder are picked. A folder is accepted only if it belongs to the user and has mode 0700;
 * otherwise PrivateTempFolder makes a fresh one beside the usual name, and RuntimeFolder falls
 * back to the temporary folder it is given. The tests build unsuitable folders in a temporary
 * folder of their own and check what is chosen instead. Cases that need a folder of another user
 * run only as root.
 */
#include "platform/user_dirs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/temp_dir.h"

namespace korvane::platform {
namespace {

using korvane::testing::TempDir;
using korvane::testing::WriteFile;
namespace fs = std::filesystem;

TEST(NormalFolder, EverySpellingOfAFolderGivesOnePathAndEverySpellingOfRootNone) {
  struct Case {
    const char* path;
    const char* folder;
  } cases[] = {
      {"/media/card", "/media/card"},
      {"/media/card/", "/media/card"},
      {"/media/card/./", "/media/card"},
      {"//media///card//", "/media/card"},
      {"/media/./card/.", "/media/card"},
      {"/media/x/../card", "/media/card"},
      {"/../media/card", "/media/card"},  // ".." at "/" stays at "/"
      {"/media/card/..x/.y", "/media/card/..x/.y"},
      {"/media/...", "/media/..."},
      // "/" in any spelling cannot be a folder of Korvane's own.
      {"/", ""},
      {"//", ""},
      {"/.", ""},
      {"//.", ""},
      {"/./", ""},
      {"/..", ""},
      {"/a/..", ""},
      {"/a/b/../../", ""},
      {"/a/./../.", ""},
      // Relative paths and NULs name no folder.
      {"", ""},
      {".", ""},
      {"media/card", ""},
      {"./media", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalFolder(c.path), c.folder) << c.path;
  // The length is given because a plain literal would end at the NUL and be read as the valid path
  // "/a".
  EXPECT_EQ(NormalFolder(std::string_view("/a\0b", 4)), "");
}

// ---- the private temporary folder and the runtime folder ------------------

const std::string kUid = std::to_string(::getuid());

// A folder of ours that only we can use, never a link.
void ExpectOursAlone(const std::string& folder, const std::string& what) {
  struct stat st {};
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0) << what << ": " << folder;
  EXPECT_TRUE(S_ISDIR(st.st_mode)) << what;
  EXPECT_EQ(st.st_uid, ::getuid()) << what;
  // The mask leaves the nine permission bits, so a set-group-ID bit inherited from the parent does
  // not matter.
  EXPECT_EQ(st.st_mode & 0777, 0700u) << what;
}

// A TMPDIR of the test's own, in which "korvane-UID" can be made unusable.
class PrivateTempFolderTest : public ::testing::Test {
 protected:
  // Only the TMPDIR entry is set, so the choice depends on tmp alone.
  Environment Env() const { return {"", "", std::nullopt, tmp.string(), ""}; }
  fs::path Usual() const { return tmp / ("korvane-" + kUid); }

  TempDir dir;
  // Only a path so far. Each test that wants it usable creates it first, since a TMPDIR that is
  // missing sends PrivateTempFolder to /tmp.
  fs::path tmp = dir / "tmp";
};

TEST_F(PrivateTempFolderTest, UsualFolderIsMadeOursAloneAndKept) {
  fs::create_directory(tmp);
  const std::string folder = PrivateTempFolder(Env());
  EXPECT_EQ(folder, Usual().string() + "/");
  ExpectOursAlone(folder, "made");
  // The second call must accept the folder the first one made, or every run would get a new one.
  EXPECT_EQ(PrivateTempFolder(Env()), folder) << "found again";
}

TEST_F(PrivateTempFolderTest, UsualFolderThatIsNotOursAloneGivesAFreshPrivateOne) {
  const auto mode = [](fs::perms perms) {
    // perms is captured by value because the inner function is called after mode has returned.
    return [perms](const fs::path& usual) {
      fs::create_directory(usual);
      // Set in a second step because the mode given at creation is subject to the umask.
      fs::permissions(usual, perms);
    };
  };
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"open to others (0755)", mode(fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec)},
      {"open to the group (0770)", mode(fs::perms::owner_all | fs::perms::group_all)},
      {"closed to us (0500)", mode(fs::perms::owner_read | fs::perms::owner_exec)},
      {"a link to a private folder",
       [](const fs::path& usual) {
         fs::create_directory(usual.string() + ".target");
         // The target passes every other test, so the link itself is the only reason to refuse it.
         fs::permissions(usual.string() + ".target", fs::perms::owner_all);
         fs::create_directory_symlink(usual.string() + ".target", usual);
       }},
      {"a file", [](const fs::path& usual) { WriteFile(usual, "x"); }},
  };
  for (const auto& c : cases) {
    // Also removes the fresh folder of the case before, which would otherwise be found and used
    // again.
    fs::remove_all(tmp);
    fs::create_directory(tmp);
    c.make(Usual());
    const std::string folder = PrivateTempFolder(Env());
    // The fresh folder is named after the usual one with "-" and a suffix, and like it is returned
    // with a trailing slash.
    EXPECT_TRUE(folder.starts_with(Usual().string() + "-") && folder.ends_with('/')) << c.what << ": " << folder;
    ExpectOursAlone(folder, c.what);
    // The usual folder is left to whoever made it.
    EXPECT_FALSE(fs::equivalent(folder, Usual())) << c.what;
    // The next run meets the same folder, and so the same lock.
    EXPECT_EQ(PrivateTempFolder(Env()), folder) << c.what;
  }
}

// A fresh folder that an earlier run left is met again only while it is
// still ours alone: one opened up since, or given away, is passed over.
TEST_F(PrivateTempFolderTest, AnEarlierFreshFolderThatIsNotOursAloneIsPassedOver) {
  const auto mode = [](fs::perms perms) {
    return [perms](const fs::path& earlier) { fs::permissions(earlier, perms); };
  };
  // Each spoil function changes one property of a folder that was good. After the chown the mode
  // is still 0700, so only the owner is wrong.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    bool rootOnly = false;  // only root can give a folder away
  } cases[] = {
      {"open to others (0705)", mode(fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec)},
      {"open to the group (0770)", mode(fs::perms::owner_all | fs::perms::group_all)},
      {"closed to us (0500)", mode(fs::perms::owner_read | fs::perms::owner_exec)},
      {"another user's", [](const fs::path& earlier) { ASSERT_EQ(::chown(earlier.c_str(), 65534, 65534), 0); }, true},
  };
  for (const auto& c : cases) {
    if (c.rootOnly && ::getuid() != 0) continue;
    fs::remove_all(tmp);
    fs::create_directory(tmp);
    // A file in its place forces the first call to make a fresh folder, which is the one under
    // test.
    WriteFile(Usual(), "x");  // the usual folder cannot be had
    std::string earlier = PrivateTempFolder(Env());
    ASSERT_TRUE(earlier.starts_with(Usual().string() + "-")) << c.what << ": " << earlier;
    // Drops the trailing slash, so the functions get the plain path of the folder.
    c.spoil(earlier.substr(0, earlier.size() - 1));
    const std::string folder = PrivateTempFolder(Env());
    EXPECT_NE(folder, earlier) << c.what;
    EXPECT_TRUE(folder.starts_with(Usual().string() + "-")) << c.what << ": " << folder;
    ExpectOursAlone(folder, c.what);
  }
}

TEST_F(PrivateTempFolderTest, AnotherUsersFolderIsNeverTaken) {
  if (::getuid() != 0) GTEST_SKIP() << "only root can give a folder away";
  fs::create_directory(tmp);
  fs::create_directory(Usual());
  // With the mode correct, ownership is the only thing left that can rule the folder out.
  fs::permissions(Usual(), fs::perms::owner_all);
  ASSERT_EQ(::chown(Usual().c_str(), 65534, 65534), 0);
  const std::string folder = PrivateTempFolder(Env());
  EXPECT_NE(folder, Usual().string() + "/");
  ExpectOursAlone(folder, "fresh");
  struct stat st {};
  ASSERT_EQ(::lstat(Usual().c_str(), &st), 0);
  // The refused folder must not be taken back by changing its owner, which root could do.
  EXPECT_EQ(st.st_uid, 65534u) << "left to its owner";
}

// Where TMPDIR cannot serve, the folder is made in /tmp, as the one that
// serves every user; whatever the test makes there goes again.
TEST_F(PrivateTempFolderTest, TmpDirThatNamesNoFolderFallsBackToTmp) {
  const fs::path usualInTmp = "/tmp/korvane-" + kUid;
  // symlink_status does not follow links, so even a dangling link counts as there and is not
  // removed at the end.
  const bool usualWasThere = fs::exists(fs::symlink_status(usualInTmp));
  WriteFile(dir / "file", "x");
  for (const std::string& tmpDir : {(dir / "missing").string(), (dir / "file").string(), std::string("relative"),
                                    std::string("/."), std::string()}) {
    const std::string folder = PrivateTempFolder({"", "", std::nullopt, tmpDir, ""});
    // Either form may come back, the usual folder or a fresh one with a suffix, depending on what
    // the machine's /tmp already holds.
    EXPECT_TRUE(folder.starts_with(usualInTmp.string()) && folder.ends_with('/')) << tmpDir << ": " << folder;
    ExpectOursAlone(folder, tmpDir);
    // Removed at once so that it does not stay behind in the shared /tmp. The usual folder is kept
    // for the next round and dealt with after the loop.
    if (folder != usualInTmp.string() + "/") fs::remove(folder);
  }
  if (!usualWasThere) fs::remove(usualInTmp);  // only while empty
}

TEST_F(PrivateTempFolderTest, RuntimeFolderIsXdgRuntimeDirOnlyWhenOursAlone) {
  fs::create_directory(tmp);
  const std::string temp = PrivateTempFolder(Env());
  // RuntimeFolder returns its path without the trailing slash that PrivateTempFolder adds.
  const std::string tempFolder = temp.substr(0, temp.size() - 1);
  // Makes the folders beside tmp, not inside it, so they cannot be mistaken for temporary folders.
  const auto folder = [&](const char* name, fs::perms perms) {
    const fs::path path = dir / name;
    fs::create_directory(path);
    fs::permissions(path, perms);
    return path.string();
  };
  const std::string ours = folder("run", fs::perms::owner_all);
  fs::create_directory_symlink(ours, dir / "run-link");
  WriteFile(dir / "file", "x");
  // Unlike the temporary folder, XDG_RUNTIME_DIR may be a link, as long as it leads to a folder
  // that is ours alone. The path comes back as the link, not its target, though a trailing "/." is
  // dropped.
  struct Case {
    const char* what;
    std::string xdgRuntimeDir;
    std::string expected;
  } cases[] = {
      {"ours alone", ours, ours},
      {"ours alone, spelt with a trailing /.", ours + "/.", ours},
      {"a link to a folder ours alone", (dir / "run-link").string(), (dir / "run-link").string()},
      {"unset", "", tempFolder},
      {"relative", "run", tempFolder},
      {"missing", (dir / "missing").string(), tempFolder},
      {"a file", (dir / "file").string(), tempFolder},
      {"open to others", folder("open", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec),
       tempFolder},
      {"open to the group", folder("group", fs::perms::owner_all | fs::perms::group_all), tempFolder},
      {"the root folder", "/.", tempFolder},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RuntimeFolder({"", "", std::nullopt, tmp.string(), c.xdgRuntimeDir}, temp), c.expected) << c.what;
  }
  if (::getuid() == 0) {
    // Mode 0700 again, so the refusal rests on the owner alone.
    const std::string others = folder("others", fs::perms::owner_all);
    ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
    EXPECT_EQ(RuntimeFolder({"", "", std::nullopt, tmp.string(), others}, temp), tempFolder) << "another user's";
  }
  // Neither: no folder, never a relative one.
  EXPECT_EQ(RuntimeFolder({"", "", std::nullopt, "", (dir / "open").string()}, ""), "");
}

}  // namespace
}  // namespace korvane::platform
