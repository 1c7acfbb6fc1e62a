/*
 * Checks how the storage root is chosen and where the input to that choice comes from. The first
 * tests hand card, documents and music paths to LocateStorageRoot and compare the root it writes
 * and the number it returns. The next ones build a mount table and a sysfs tree in a temporary
 * folder and read the card list back from them. The last writes user-dirs.dirs files and checks
 * the documents and music folders that result.
 */
#include "settings/storage_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/temp_dir.h"
#include "platform/card_source.h"
#include "platform/user_dirs.h"
#include "text/unicode.h"

namespace korvane::settings {
namespace {

using korvane::testing::TempDir;
using korvane::testing::WriteFile;
using Cards = std::vector<std::string>;
namespace fs = std::filesystem;

// A result of 1 goes with a root taken from the cards. A result of 0 goes with a fallback to the
// documents or music folder, or with an empty root when neither can be used.
struct RootCase {
  const char* what;
  Cards cards;
  std::string documents;
  std::string music;
  std::string root;  // as file-system bytes
  int result;
};

void ExpectRoots(const std::vector<RootCase>& cases) {
  for (const auto& c : cases) {
    // The root starts with a text of its own, so a call that leaves it untouched fails. The cases
    // that expect "" pass only if the old text is cleared.
    StorageRoot root(u"/left/over");
    EXPECT_EQ(LocateStorageRoot(StoragePlaces{c.cards, c.documents, c.music}, root), c.result) << c.what;
    // The root holds UTF-16, so it is turned back into file-system bytes. A name that is not
    // UTF-8, such as "\xE9t\xE9", can then be compared byte for byte.
    EXPECT_EQ(text::Utf16ToFileName(root.View()), c.root) << c.what;
  }
}

// The fallback depends on why no card was taken: without a card it is the music folder, but when
// the only card holds the documents it is the documents folder. "Holds" is a plain text search:
// "/media/u/Sto" occurs in "/media/u/Storage/My Documents" and is passed over, while
// "/media/u/storage" differs in case and is taken.
TEST(StorageRoot, TakesTheFirstCardThatDoesNotHoldTheDocuments) {
  const std::string docs = "/home/u/Documents", music = "/home/u/Music";
  const std::string onCard = "/media/u/Storage/My Documents";
  ExpectRoots({
      {"no card", {}, docs, music, music, 0},
      {"one card", {"/media/u/Storage Card"}, docs, music, "/media/u/Storage Card", 1},
      {"documents on the first card", {"/media/u/Storage", "/media/u/SD Card"}, onCard, music, "/media/u/SD Card", 1},
      {"documents on the only card", {"/media/u/Storage"}, onCard, music, onCard, 0},
      {"a card that is any part of the documents path", {"/media/u/Sto", "/media/u/B"}, onCard, music, "/media/u/B", 1},
      {"the test respects case", {"/media/u/storage"}, onCard, music, "/media/u/storage", 1},
      {"a listed folder above the documents", {"/home", "/srv/music"}, docs, music, "/srv/music", 1},
  });
}

// A path that does not fit is not shortened, since a cut path would name another folder. It counts
// as missing and the usual fallbacks follow: a first card too long gives the music folder although
// "/media/u/B" would fit, and a second card too long gives the documents folder, because "/home"
// holds the documents.
TEST(StorageRoot, FolderThatCannotBeARootWholeFallsBack) {
  const std::string docs = "/home/u/Documents", music = "/home/u/Music";
  // The slash and 258 letters make 259 units, which is still accepted. The one letter more in
  // tooLong makes 260, which is not, so the two pin the limit from both sides.
  const std::string fits = "/" + std::string(258, 'c');  // 259 units: the room
  const std::string tooLong = fits + "c";
  ExpectRoots({
      {"a card of the full room", {fits}, docs, music, fits, 1},
      {"a first card too long: as if there were none", {tooLong, "/media/u/B"}, docs, music, music, 0},
      {"a second card too long: as if there were no second", {"/home", tooLong}, docs, music, docs, 0},
      {"documents too long: as if there were no card", {"/home"}, "/home" + tooLong, music, music, 0},
      {"the music folder too long: no root", {}, docs, tooLong, "", 0},
      {"no music folder: no root", {}, docs, "", "", 0},
      {"a card path not in normal form", {"/media/u/B/"}, docs, music, music, 0},
      {"a relative card path", {"media/u/B"}, docs, music, music, 0},
      // Bytes that are not UTF-8 are kept, so the root names the same folder.
      {"a card name in Latin-1", {"/media/u/\xE9t\xE9"}, docs, music, "/media/u/\xE9t\xE9", 1},
  });
}

TEST(StorageRoot, EverySpellingOfTheRootFolderIsRefusedAsACard) {
  const std::string docs = "/home/u/Documents", music = "/home/u/Music";
  // Sends the text through ListCards, which normalises it: "/media/x/../card" arrives as
  // "/media/card", and a spelling of "/" yields no card. The cases that give their cards directly
  // skip this step and show that LocateStorageRoot refuses such paths instead of tidying them.
  const auto listed = [](const char* cards) { return platform::ListCards(platform::CardSource{cards}); };
  ExpectRoots({
      {"KORVANE_CARDS=/", listed("/"), docs, music, music, 0},
      {"KORVANE_CARDS=/.", listed("/."), docs, music, music, 0},
      {"KORVANE_CARDS=//.", listed("//."), docs, music, music, 0},
      {"KORVANE_CARDS=/a/..", listed("/a/.."), docs, music, music, 0},
      {"KORVANE_CARDS=/media/card/../../.", listed("/media/card/../../."), docs, music, music, 0},
      {"the root, then a card", listed("/.:/media/card"), docs, music, "/media/card", 1},
      {"a card spelt with ./", listed("/media/card/./"), docs, music, "/media/card", 1},
      {"a card spelt with ..", listed("/media/x/../card"), docs, music, "/media/card", 1},
      // Places that were never normalised are not taken as they are.
      {"a root spelt /. among the places", {"/."}, docs, music, music, 0},
      {"a card spelt with // among the places", {"//media/card"}, docs, music, music, 0},
      {"a music folder spelt /.", {}, docs, "/.", "", 0},
  });
}

// ---- the card list ---------------------------------------------------------

class CardSourceTest : public ::testing::Test {
 protected:
  // A disk of the fake sysfs: devices/<path> with its "removable" file,
  // linked from dev/block/<number> as the kernel links it.
  void AddDisk(const std::string& number, const std::string& path, bool removable) {
    fs::create_directories(sysfs / "devices" / path);
    WriteFile(sysfs / "devices" / path / "removable", removable ? "1\n" : "0\n");
    Link(number, path);
  }
  // A partition lies inside its disk's folder and says so with a "partition" file.
  void AddPartition(const std::string& number, const std::string& path) {
    // No "removable" file is written here. The answer has to come from the disk's folder one level
    // up, so the path must lie directly inside one given to AddDisk.
    fs::create_directories(sysfs / "devices" / path);
    WriteFile(sysfs / "devices" / path / "partition", "1\n");
    Link(number, path);
  }
  void Link(const std::string& number, const std::string& path) {
    fs::create_directories(sysfs / "dev" / "block");
    // The target is relative to the folder of the link. From sys/dev/block,
    // "../../devices/usb/block/sdb" leads to sys/devices/usb/block/sdb. A number can be linked
    // only once per test, because creating a link that exists throws.
    fs::create_directory_symlink("../../devices/" + path, sysfs / "dev" / "block" / number);
  }
  // An unset list makes ListCards read the mount table and sysfs tree given here; a set one, even
  // if empty, replaces them.
  platform::CardSource Source(std::optional<std::string> listed) const {
    return platform::CardSource{std::move(listed), dir / "mountinfo", sysfs};
  }

  // Must stay ahead of sysfs, whose initialiser uses it: members are initialised in the order of
  // their declaration.
  TempDir dir;
  fs::path sysfs = dir / "sys";
};

TEST_F(CardSourceTest, ListedFoldersComeBeforeAnyMountedVolume) {
  // A removable volume is mounted throughout, so the cases with a set list prove that it is left
  // out, not merely that there was none to find.
  AddDisk("8:16", "usb/block/sdb", true);
  WriteFile(dir / "mountinfo", "40 30 8:16 / /media/u/STICK rw,nosuid shared:1 - vfat /dev/sdb rw\n");
  struct Case {
    std::optional<std::string> listed;
    Cards cards;
  } cases[] = {
      {std::nullopt, {"/media/u/STICK"}},
      {"/a:/b c", {"/a", "/b c"}},
      {"::/a/::/b//:", {"/a", "/b"}},    // empty entries and trailing "/" dropped
      {"rel:/a:./x:/", {"/a"}},          // relative entries and "/" refused
      {"/b:/a:/b", {"/b", "/a", "/b"}},  // in the order given
      {"", {}},                          // set: no card, even with a volume mounted
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ListCards(Source(c.listed)), c.cards) << c.listed.value_or("unset");
}

// Each line of the table differs from a usable one in one respect. For 8:17 the link leads to
// sdb/sdb1, a partition, so the "1" of sdb decides; 8:2 leads to sda2 in the same way and meets
// the "0" of sda.
TEST_F(CardSourceTest, MountedRemovableVolumesInTheOrderOfTheirNames) {
  AddDisk("8:0", "pci/block/sda", false);
  AddPartition("8:2", "pci/block/sda/sda2");
  AddDisk("8:16", "usb/block/sdb", true);
  AddPartition("8:17", "usb/block/sdb/sdb1");
  AddDisk("8:32", "usb/block/sdc", true);  // a file system on the whole disk
  AddDisk("179:0", "mmc/block/mmcblk0", true);
  AddPartition("179:1", "mmc/block/mmcblk0/mmcblk0p1");
  WriteFile(dir / "mountinfo",
            "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
            "41 22 8:2 / /media/u/Internal rw shared:2 - ext4 /dev/sda2 rw\n"  // not removable
            "42 22 8:17 / /media/u/My\\040Card rw shared:3 - vfat /dev/sdb1 rw\n"
            "43 22 179:1 / /media/u/A rw shared:4 master:9 - vfat /dev/mmcblk0p1 rw\n"
            "44 22 8:32 / /run/media/u/B rw - exfat /dev/sdc rw\n"
            "45 22 8:17 / /mnt/usb rw - vfat /dev/sdb1 rw\n"          // not under /media
            "46 22 0:45 / /media/u/ram rw - tmpfs tmpfs rw\n"         // no block device
            "47 22 8:17 / /media/u/Bad\\09 rw - vfat /dev/sdb1 rw\n"  // broken escape
            "48 22 8:17 / /media/u/Short rw\n"                        // fields missing
            "49 22 8:x / /media/u/Num rw - vfat /dev/sdb1 rw\n"
            "50 22 8:17 / /media/ rw - vfat /dev/sdb1 rw\n"               // /media itself
            "51 22 8:17 / /media/u/My\\040Card rw - vfat /dev/sdb1 rw\n"  // mounted over: one folder
            "52 22 8:32 / /media/u/Cut rw - exf");                        // the table cut short
  // The table lists My Card, A and B in that order, so this result shows the sorting by path.
  // "\040" is the octal escape for a space, and the two mounts on My Card give one entry.
  EXPECT_EQ(platform::ListCards(Source(std::nullopt)), (Cards{"/media/u/A", "/media/u/My Card", "/run/media/u/B"}));

  // A mount table that cannot be opened means no cards, not an error.
  fs::remove(dir / "mountinfo");
  EXPECT_EQ(platform::ListCards(Source(std::nullopt)), Cards{});
}

// ---- the user's folders ----------------------------------------------------

TEST(StorageRootFolders, UserDirsFileNamesTheDocumentsAndMusicFolders) {
  TempDir dir;
  const std::string home = (dir / "home").string();
  const std::string config = (dir / "cfg").string();
  struct Case {
    const char* what;
    std::string xdgConfigHome;
    std::optional<std::string> userDirs;  // in the configuration folder used
    std::string documents;                // "~" stands for HOME
    std::string music;
  } cases[] = {
      {"no file", config, std::nullopt, "~/Documents", "~/Music"},
      {"both named", config,
       "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"/data/docs/\"\n  XDG_MUSIC_DIR=\"$HOME/Musique\"\r\n",
       "/data/docs", "~/Musique"},
      {"lines that need more of the shell are ignored", config,
       "XDG_MUSIC_DIR=$HOME/bare\nXDG_MUSIC_DIR=\"relative\"\nXDG_MUSIC_DIR=\"$HOME/$USER\"\n"
       "XDG_MUSIC_DIR=\"/open\nXDG_MUSIC_DIR=\"/a\" # note\nXDG_MUSIC_DIR=\"$HOMEX/m\"\nXDG_MUSIC_DIR_2=\"/m\"\n"
       "# XDG_DOCUMENTS_DIR=\"/commented\"\nXDG_DOCUMENTS_DIR=\"/\"\n",
       "~/Documents", "~/Music"},
      {"the last line wins; escapes kept", config,
       "XDG_MUSIC_DIR=\"/first\"\nXDG_MUSIC_DIR=\"$HOME/My \\\"Songs\\\" \\$1\"\n", "~/Documents", "~/My \"Songs\" $1"},
      {"a relative XDG_CONFIG_HOME is ignored", "cfg", "XDG_MUSIC_DIR=\"/from/dot-config\"\n", "~/Documents",
       "/from/dot-config"},
  };
  for (const auto& c : cases) {
    // Both places a user-dirs.dirs file can be in are emptied, or a case would read the file of
    // the one before it.
    fs::remove_all(dir / "cfg");
    fs::remove_all(dir / "home");
    const platform::Environment env{home, c.xdgConfigHome, std::nullopt};
    // The file goes where ConfigHome points. For the relative "cfg" that is .config under HOME, so
    // the last case passes only if the relative value is ignored.
    const std::string used = platform::ConfigHome(env);
    fs::create_directories(used);
    if (c.userDirs) WriteFile(fs::path(used) / "user-dirs.dirs", *c.userDirs);
    const auto expand = [&](std::string s) { return s.starts_with('~') ? home + s.substr(1) : s; };
    EXPECT_EQ(platform::DocumentsFolder(env), expand(c.documents)) << c.what;
    EXPECT_EQ(platform::MusicFolder(env), expand(c.music)) << c.what;
  }
  EXPECT_EQ(platform::ConfigHome({home, "cfg", std::nullopt}), home + "/.config");
  // A HOME of "/" must not give "//.config".
  EXPECT_EQ(platform::ConfigHome({"/", "", std::nullopt}), "/.config");
  // Without HOME no folder can be named, and none is made up.
  const platform::Environment homeless{"", "", std::nullopt};
  EXPECT_EQ(platform::ConfigHome(homeless), "");
  EXPECT_EQ(platform::MusicFolder(homeless), "");
}

}  // namespace
}  // namespace korvane::settings
