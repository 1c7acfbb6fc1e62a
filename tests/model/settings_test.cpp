#include "settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/temp_dir.h"
#include "settings/registry.h"
#include "settings/storage_root.h"
#include "text/unicode.h"

namespace korvane::settings {
namespace {

using korvane::testing::ReadFile;
using korvane::testing::TempDir;
using korvane::testing::WriteFile;
using text::U8;
namespace fs = std::filesystem;

const std::string kHead = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlecot\\Korvane]\n";

// Everything ReadSettings fills, on one line, so a failed case shows all of it.
std::string Describe(const Settings& s) {
  std::ostringstream out;
  out << s.LanguageOffset << (s.FirstRun ? " first" : "") << (s.RandomOrder ? " random" : "")
      << (s.CloseOthersFirst ? " close" : "") << " '" << U8(s.PlayerClass.View()) << "' '" << U8(s.PlayerTitle.View())
      << "' '" << U8(s.BrowserClass.View()) << "' " << s.PlayCommand;
  // The capacities only when they are not the defaults.
  if (s.MaxAlbums != 30 || s.MaxTracks != 500) out << " rows " << s.MaxAlbums << "/" << s.MaxTracks;
  return out.str();
}

class SettingsStore : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(files.currentUser.parent_path()); }

  Settings Read(const StoragePlaces& places) {
    Settings s;
    ReadSettings(s, root, registry, places);
    return s;
  }

  std::optional<RegistryValue> StoredPath() const {
    const auto key = registry.OpenKey(Hive::CurrentUser, kSettingsKey);
    return key ? key->Query(u"SD_Path", 1000) : std::nullopt;
  }

  TempDir dir;
  RegistryFiles files{dir / "korvane/registry.reg", dir / "korvane/machine.reg"};
  Registry registry{files};
  StorageRoot root;
  StoragePlaces noCard{{}, "/home/u/Documents", "/home/u/Music"};
  StoragePlaces oneCard{{"/media/u/CARD"}, "/home/u/Documents", "/home/u/Music"};
};

TEST_F(SettingsStore, EachValueIsReadWithItsRoomOrTakesItsDefault) {
  const std::string defaults = "'WMP8.0 for SmartPhone' 'Windows Media' 'IExplore' 40029";
  const std::string title19(19, 'T'), title20(20, 'T');
  std::string title20Unterminated = "hex(1):54,00";
  for (int i = 1; i < 20; ++i) title20Unterminated += ",54,00";
  struct Case {
    std::string lines;
    std::string expected;
  } cases[] = {
      {"", "500 first " + defaults},
      {"\"Lang\"=dword:00000000\n", "0 " + defaults},
      {"\"Lang\"=dword:00000001\n", "500 first " + defaults},
      {"\"Lang\"=dword:000001f4\n", "500 " + defaults},
      // Only 0 and 500 have texts: any other number is English, and no first start.
      {"\"Lang\"=dword:00000007\n", "500 " + defaults},
      {"\"Lang\"=dword:000003e8\n", "500 " + defaults},
      {"\"Lang\"=dword:00000500\n", "500 " + defaults},
      {"\"Lang\"=dword:ffffffff\n", "500 " + defaults},
      {"\"Lang\"=hex:00,00,00,00,00\n", "500 first " + defaults},  // larger than its room
      // A shorter value fills only the low bytes of the number, here of 500:
      // 256, which is English too.
      {"\"Lang\"=hex:00\n", "500 " + defaults},
      {"\"Alea\"=dword:00000002\n\"Free\"=dword:00000000\n", "500 first " + defaults},
      {"\"Alea\"=dword:00000001\n\"Free\"=dword:00000001\n", "500 first random close " + defaults},
      {"\"CWMP\"=\"vlc\"\n\"TWMP\"=\"" + title19 + "\"\n\"CWIE\"=\"firefox\"\n\"PWMP\"=dword:00000005\n",
       "500 first 'vlc' '" + title19 + "' 'firefox' 5"},
      // 20 characters: with the terminator over the room, without it over the field.
      {"\"TWMP\"=\"" + title20 + "\"\n", "500 first " + defaults},
      {"\"TWMP\"=" + title20Unterminated + "\n", "500 first " + defaults},
      // Types are not checked: the bytes count as stored.
      {"\"CWMP\"=hex:76,00,6c,00,63,00,00,00\n\"PWMP\"=\"\"\n", "500 first 'vlc' 'Windows Media' 'IExplore' 0"},
  };
  for (const auto& c : cases) {
    WriteFile(files.currentUser, kHead + c.lines);
    EXPECT_EQ(Describe(Read(noCard)), c.expected) << c.lines;
  }
}

// The tables' capacities: no value or 0 keeps the default, a number a
// table can hold is taken, a larger one gives the most a table can hold.
// A tool that only loads a card reads them the same way, writing nothing.
TEST_F(SettingsStore, CapacitiesAreReadWithinTheirBounds) {
  const struct {
    std::string lines;
    std::uint32_t albums, tracks;
  } cases[] = {
      {"", 30, 500},
      {"\"MaxAlbums\"=dword:00000000\n\"MaxTracks\"=dword:00000000\n", 30, 500},
      {"\"MaxAlbums\"=dword:00000001\n\"MaxTracks\"=dword:00000001\n", 1, 1},
      {"\"MaxAlbums\"=dword:0000001e\n\"MaxTracks\"=dword:000001f4\n", 30, 500},
      {"\"MaxAlbums\"=dword:000003e8\n\"MaxTracks\"=dword:00004e20\n", 1000, 20000},
      {"\"MaxAlbums\"=dword:0000ffff\n\"MaxTracks\"=dword:0000ffff\n", 65535, 65535},
      {"\"MaxAlbums\"=dword:00010000\n\"MaxTracks\"=dword:ffffffff\n", 65535, 65535},
      {"\"MaxTracks\"=dword:00000d05\n", 30, 3333},
      {"\"MaxAlbums\"=hex:00,00,00,00,01\n", 30, 500},  // larger than its room: absent
      {"\"MaxAlbums\"=\"1000\"\n", 30, 500},            // a text does not fit a number's room
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    WriteFile(files.currentUser, kHead + c.lines);
    const Settings read = Read(noCard);
    EXPECT_EQ(read.MaxAlbums, c.albums);
    EXPECT_EQ(read.MaxTracks, c.tracks);
    const std::string stored = ReadFile(files.currentUser);
    Settings capacities;
    ReadCapacities(capacities, registry);
    EXPECT_EQ(capacities.MaxAlbums, c.albums);
    EXPECT_EQ(capacities.MaxTracks, c.tracks);
    EXPECT_EQ(ReadFile(files.currentUser), stored);
  }
  fs::remove(files.currentUser);
  Settings none;
  ReadCapacities(none, registry);
  EXPECT_EQ(none.MaxAlbums, 30u);
  EXPECT_EQ(none.MaxTracks, 500u);
  EXPECT_FALSE(fs::exists(files.currentUser));  // nothing made
}

// A settings file Korvane cannot use: every value takes its default, there
// is no first start (a language chosen could not be kept), the card is found
// all the same, and the file stays exactly as it was.
TEST_F(SettingsStore, SettingsFileThatCannotBeUsedGivesTheDefaultsAndTheCardAllTheSame) {
  const std::string defaults = "500 'WMP8.0 for SmartPhone' 'Windows Media' 'IExplore' 40029";
  const struct {
    const char* what;
    std::string bytes;
  } unusable[] = {
      {"not a settings file", "not a settings file\n\"Lang\"=dword:00000000\n"},
      {"binary", std::string("\x7F"
                             "ELF\x02\x01\x01\0\0\0",
                             10)},
      {"over 4 MiB", kHead + std::string(5 * 1024 * 1024, ';')},
  };
  for (const auto& f : unusable) {
    SCOPED_TRACE(f.what);
    WriteFile(files.currentUser, f.bytes);
    root.Clear();
    Settings s;
    s.LanguageOffset = 0;  // what the file cannot say is not taken from before
    EXPECT_FALSE(ReadSettings(s, root, registry, oneCard));
    EXPECT_EQ(Describe(s), defaults);
    EXPECT_EQ(U8(root.View()), "/media/u/CARD");
    EXPECT_TRUE(ReadFile(files.currentUser) == f.bytes);
  }
  // Nor what is not a file at all: a FIFO, which must not hang the reader, and a folder.
  Settings s;
  fs::remove(files.currentUser);
  ASSERT_EQ(::mkfifo(files.currentUser.c_str(), 0600), 0);
  EXPECT_FALSE(ReadSettings(s, root, registry, oneCard));
  EXPECT_TRUE(fs::is_fifo(files.currentUser));
  fs::remove(files.currentUser);
  fs::create_directory(files.currentUser);
  root.Clear();
  EXPECT_FALSE(ReadSettings(s, root, registry, oneCard));
  EXPECT_EQ(U8(root.View()), "/media/u/CARD");
  EXPECT_TRUE(fs::is_empty(files.currentUser));
  EXPECT_EQ(fs::directory_iterator(files.currentUser.parent_path())->path(), files.currentUser);  // nothing beside it
}

// Settings saved with a byte order mark, or by the registry editor in UTF-16
// with its version 5 header, are read as usual.
TEST_F(SettingsStore, MarkedAndUnicodeSettingsFilesAreReadAsUsual) {
  const std::string lines =
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Brindlecot\\Korvane]\r\n"
      "\"Lang\"=dword:00000000\r\n\"CWMP\"=\"vlc\"\r\n";
  const std::vector<std::uint8_t> units = BytesOfUnits(text::U16(lines));
  for (const std::string& bytes : {"\xEF\xBB\xBF" + lines, "\xFF\xFE" + std::string(units.begin(), units.end())}) {
    WriteFile(files.currentUser, bytes);
    Settings s;
    EXPECT_TRUE(ReadSettings(s, root, registry, oneCard));
    EXPECT_EQ(Describe(s), "0 'vlc' 'Windows Media' 'IExplore' 40029");
    EXPECT_EQ(StoredPath(), (RegistryValue{kRegSz, BytesOfUnits(u"/media/u/CARD")}));
    EXPECT_TRUE(ReadFile(files.currentUser).starts_with(bytes.substr(0, 3)));  // still in its own encoding
  }
}

TEST_F(SettingsStore, RecordsTheRootWithoutTerminatorOnlyWhenACardWasChosen) {
  // The first start creates the key, and without a card records nothing.
  EXPECT_EQ(Describe(Read(noCard)), "500 first 'WMP8.0 for SmartPhone' 'Windows Media' 'IExplore' 40029");
  EXPECT_EQ(ReadFile(files.currentUser), kHead);
  EXPECT_EQ(U8(root.View()), "/home/u/Music");

  Read(oneCard);
  EXPECT_EQ(StoredPath(), (RegistryValue{kRegSz, BytesOfUnits(u"/media/u/CARD")}));  // twice its length

  // Rewritten at every start with a card; kept as it was by a start without.
  Read(StoragePlaces{{"/media/u/SD"}, "/home/u/Documents", "/home/u/Music"});
  EXPECT_EQ(StoredPath(), (RegistryValue{kRegSz, BytesOfUnits(u"/media/u/SD")}));
  Read(noCard);
  EXPECT_EQ(StoredPath(), (RegistryValue{kRegSz, BytesOfUnits(u"/media/u/SD")}));
}

TEST_F(SettingsStore, OptionWritesAreReadAtTheNextStart) {
  fs::remove_all(files.currentUser.parent_path());
  EXPECT_TRUE(WriteLanguage(registry, 0));
  EXPECT_TRUE(WriteRandomOrder(registry, true));
  EXPECT_TRUE(WriteCloseOthersFirst(registry, true));
  EXPECT_EQ(Describe(Read(noCard)), "0 random close 'WMP8.0 for SmartPhone' 'Windows Media' 'IExplore' 40029");

  EXPECT_TRUE(WriteLanguage(registry, 500));
  EXPECT_TRUE(WriteRandomOrder(registry, false));
  EXPECT_TRUE(WriteCloseOthersFirst(registry, false));
  EXPECT_EQ(ReadFile(files.currentUser),
            kHead + "\"Lang\"=dword:000001f4\n\"Alea\"=dword:00000000\n\"Free\"=dword:00000000\n");
}

// The table of fields names the value each one is really read from: a value
// stored under that name changes that field and no other, and a flag
// written through the table is read back.
TEST_F(SettingsStore, EachFieldOfTheTableIsReadFromTheValueItNames) {
  std::set<std::string_view> names;
  for (const auto& field : kSettingFields) {
    SCOPED_TRACE(std::string(field.name));
    EXPECT_TRUE(names.insert(field.name).second);
    if (field.value.empty()) continue;
    const bool flag = std::holds_alternative<bool Settings::*>(field.member);
    // A number other than the default: 0, unless 0 counts as no value.
    const bool one = flag || field.numberCountedAbsent == 0u;
    WriteFile(files.currentUser,
              kHead + "\"" + U8(field.value) + (one ? "\"=dword:00000001\n" : "\"=dword:00000000\n"));
    const Settings read = Read(noCard);
    const Settings defaults = [&] {
      WriteFile(files.currentUser, kHead);
      return Read(noCard);
    }();
    EXPECT_NE(Describe(read), Describe(defaults));
    std::visit([&](auto member) { EXPECT_NE(read.*member, defaults.*member); }, field.member);
    if (flag) {
      const auto member = std::get<bool Settings::*>(field.member);
      ASSERT_TRUE(WriteFlag(registry, member, true));
      EXPECT_TRUE(Read(noCard).*member);
      ASSERT_TRUE(WriteFlag(registry, member, false));
      EXPECT_FALSE(Read(noCard).*member);
    }
  }
  EXPECT_FALSE(WriteFlag(registry, &Settings::FirstRun, true));  // FirstRun has no value of its own
}

TEST_F(SettingsStore, WritesFailSilentlyWhenTheStoreCannotBeWritten) {
  WriteFile(dir / "blocked", "");
  const Registry blocked(RegistryFiles{dir / "blocked/korvane/registry.reg", dir / "blocked/korvane/machine.reg"});
  EXPECT_FALSE(WriteLanguage(blocked, 500));
  EXPECT_FALSE(WriteRandomOrder(blocked, true));
  EXPECT_FALSE(WriteCloseOthersFirst(blocked, true));
  EXPECT_FALSE(WriteSkinChoice(blocked, u"\\windows\\"));
  // With no usable configuration folder at all nothing is read or written either.
  const Registry nowhere(RegistryFilesIn(""));
  EXPECT_FALSE(WriteLanguage(nowhere, 500));
}

TEST_F(SettingsStore, SkinChoiceIsStoredOnlyWhereBothNamesPointToAnExistingKey) {
  const std::string playerKey = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Player\\Skin]\n";
  const std::string dirName = "\"SkinDirWMP\"=\"SkinDir\"\n";
  const std::string keyPath = "\"SkinWMP\"=\"Software\\\\Player\\\\Skin\"\n";
  struct Case {
    const char* what;
    std::optional<std::string> settingsLines;  // nothing: no settings file at all
    std::string machine;
    bool written;
  } cases[] = {
      {"both names and the key", dirName + keyPath, playerKey, true},
      {"SkinDirWMP absent", keyPath, playerKey, false},
      {"SkinWMP absent", dirName, playerKey, false},
      {"the player's key absent", dirName + keyPath, "REGEDIT4\n", false},
      {"SkinDirWMP too long for its room", "\"SkinDirWMP\"=\"" + std::string(20, 'D') + "\"\n" + keyPath, playerKey,
       false},
      {"no settings key", std::nullopt, playerKey, false},
  };
  for (const auto& c : cases) {
    fs::remove(files.currentUser);
    if (c.settingsLines) WriteFile(files.currentUser, kHead + *c.settingsLines);
    WriteFile(files.localMachine, c.machine);
    EXPECT_EQ(WriteSkinChoice(registry, u"/opt/korvane/skins/Blue/"), c.written) << c.what;
    if (c.written) {
      const auto key = registry.OpenKey(Hive::LocalMachine, u"Software\\Player\\Skin");
      ASSERT_TRUE(key);
      std::u16string folder = u"/opt/korvane/skins/Blue/";
      folder += u'\0';  // stored with its terminator
      EXPECT_EQ(key->Query(u"SkinDir", 1000), (RegistryValue{kRegSz, BytesOfUnits(folder)})) << c.what;
    } else {
      EXPECT_EQ(ReadFile(files.localMachine), c.machine) << c.what;
      EXPECT_EQ(fs::exists(files.currentUser), c.settingsLines.has_value()) << c.what;
    }
  }
}

}  // namespace
}  // namespace korvane::settings
