/*
 * Tests a settings store that keeps registry keys as lines of a text file. The tests put bytes on
 * disk, open or create a key through a Registry, set and query values, and then compare the stored
 * bytes and the names left in the folder. The fixture supplies a temporary folder and a Registry
 * bound to two paths in it, one per hive. A derived fixture adds a second folder, so that the
 * store can be reached through symbolic links. Refusals matter as much as successes here: a
 * refused call has to leave the old bytes, the links and the folder's entries as they were.
 */
#include "settings/registry.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "core/temp_dir.h"
#include "platform/small_file.h"
#include "text/unicode.h"

namespace korvane::settings {
namespace {

using korvane::testing::ReadFile;
using korvane::testing::TempDir;
using korvane::testing::WriteFile;
namespace fs = std::filesystem;

// The path below the hive, as the calls take it. kKeyLine spells the same key as the file does,
// hive name and brackets included, so the two must change together.
constexpr std::u16string_view kKey = u"Software\\Brindlecot\\Korvane";
const std::string kKeyLine = "[HKEY_CURRENT_USER\\Software\\Brindlecot\\Korvane]";

// Takes ints so that call sites can mix literals and variables in braces; each is cut to its low
// eight bits. A DWORD is given low byte first: 500 is 0x1F4, so F4 01 00 00.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> bytes) {
  std::vector<std::uint8_t> out;
  for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

// Adds no terminator: a case that wants one appends u'\0' itself, which is how terminated and
// unterminated strings are told apart below.
std::vector<std::uint8_t> Units(std::u16string_view units) { return BytesOfUnits(units); }

// A file as the registry editor saves it: UTF-16LE after its byte order mark.
std::string Utf16LeFile(std::u16string_view text) {
  const std::vector<std::uint8_t> bytes = BytesOfUnits(text);
  return "\xFF\xFE" + std::string(bytes.begin(), bytes.end());
}

// Lists links by their own names without following them, and hidden files too, so a forgotten
// temporary or lock file shows up in the comparison.
std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

class RegistryFile : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(folder); }

  // Empty when the store refuses the file. On a file that already holds the key it just opens it;
  // otherwise it adds the key line, and the header if there is none.
  std::optional<RegistryKey> Create() const { return registry.CreateKey(Hive::CurrentUser, kKey); }
  // False can mean that the key could not be opened or that the write was refused; tests that care
  // which one call Create() first.
  bool SetLang(std::uint8_t lang) const {
    auto key = Create();
    return key && key->Set(u"Lang", kRegDword, Bytes({lang, 0, 0, 0}));
  }

  // The order of these members matters: each initializer uses the one before it, and members are
  // built in the order they are declared.
  TempDir dir;
  fs::path folder = dir / "korvane";
  fs::path file = folder / "registry.reg";
  Registry registry{RegistryFiles{file, folder / "machine.reg"}};
};

// The file form follows from the data, not from the type alone. A string is quoted when it ends in
// its one terminator and fits one line as valid text; a DWORD gets the dword form when it has four
// bytes. Other data falls back to hex with the type number, so a two-byte DWORD is written as
// hex(4):01,02.
TEST_F(RegistryFile, EveryValueComesBackWithItsTypeAndExactSize) {
  struct Case {
    std::u16string name;
    RegistryValue value;
    std::string line;  // as the file holds it
  } cases[] = {
      {u"Lang", {kRegDword, Bytes({0xF4, 0x01, 0, 0})}, "\"Lang\"=dword:000001f4"},
      {u"CWMP", {kRegSz, Units(std::u16string(u"vlc") + u'\0')}, "\"CWMP\"=\"vlc\""},
      // Stored without its terminator: the quoted form would give it back two bytes longer.
      {u"SD_Path", {kRegSz, Units(u"/mnt")}, "\"SD_Path\"=hex(1):2f,00,6d,00,6e,00,74,00"},
      {u"a\"b\\c", {kRegSz, Units(std::u16string(u"x\\\"y") + u'\0')}, "\"a\\\"b\\\\c\"=\"x\\\\\\\"y\""},
      {u"Uni", {kRegSz, Units(std::u16string(u"é€\U0001F3B5") + u'\0')}, "\"Uni\"=\"é€\U0001F3B5\""},
      {u"Empty", {kRegSz, Units(std::u16string(1, u'\0'))}, "\"Empty\"=\"\""},
      {u"Nothing", {kRegSz, {}}, "\"Nothing\"=hex(1):"},
      // Texts that one quoted line cannot spell exactly.
      {u"Break", {kRegSz, Units(std::u16string(u"a\nb") + u'\0')}, "\"Break\"=hex(1):61,00,0a,00,62,00,00,00"},
      {u"Inner", {kRegSz, Units(std::u16string(u"a\0b\0", 4))}, "\"Inner\"=hex(1):61,00,00,00,62,00,00,00"},
      {u"Odd", {kRegSz, Bytes({0x61, 0, 0x62})}, "\"Odd\"=hex(1):61,00,62"},
      {u"Lone", {kRegSz, Units(std::u16string{char16_t{0xD800}, u'\0'})}, "\"Lone\"=hex(1):00,d8,00,00"},
      {u"Bin", {kRegBinary, Bytes({1, 2, 0xFF})}, "\"Bin\"=hex:01,02,ff"},
      {u"Bin0", {kRegBinary, {}}, "\"Bin0\"=hex:"},
      {u"Short", {kRegDword, Bytes({1, 2})}, "\"Short\"=hex(4):01,02"},
      {u"Multi", {7, Units(std::u16string(u"a\0\0", 3))}, "\"Multi\"=hex(7):61,00,00,00,00,00"},
  };
  auto key = Create();
  ASSERT_TRUE(key);
  for (const auto& c : cases) ASSERT_TRUE(key->Set(c.name, c.value.type, c.value.data)) << c.line;

  const std::string written = ReadFile(file);
  // A second Registry has to get the values from the file; it cannot answer from anything the
  // first one holds in memory.
  const Registry fresh(RegistryFiles{file, folder / "machine.reg"});
  const auto reopened = fresh.OpenKey(Hive::CurrentUser, kKey);
  ASSERT_TRUE(reopened);
  for (const auto& c : cases) {
    // The line breaks on both sides make this match a whole line, and also show that a store
    // started from nothing uses plain LF.
    EXPECT_NE(written.find("\n" + c.line + "\n"), std::string::npos) << c.line;
    // The second argument is the room in bytes, and room of exactly the value's size is enough.
    // "vlc" with its terminator is four units, so 8 bytes will do.
    EXPECT_EQ(reopened->Query(c.name, c.value.data.size()), c.value) << c.line;
    // With an empty value, size() - 1 would wrap round to the largest size_t and the query would
    // rightly succeed.
    if (!c.value.data.empty()) {
      // One byte too few gives nothing at all rather than a shortened value: Lang needs 4 bytes,
      // so 3 must fail.
      EXPECT_FALSE(reopened->Query(c.name, c.value.data.size() - 1)) << c.line;
    }
  }
  // Names and values compare as the registry's do, without regard to ASCII case.
  EXPECT_TRUE(reopened->Query(u"cwmp", 8));
  EXPECT_FALSE(reopened->Query(u"Missing", 100));
  // A name that one line cannot hold is refused, and nothing changes.
  EXPECT_FALSE(key->Set(u"two\nlines", kRegDword, Bytes({1, 0, 0, 0})));
  EXPECT_EQ(ReadFile(file), written);
}

// A bad line costs only itself: CWMP is still found after many of them. A dword needs all eight
// digits, a hex byte needs two, and a value continued on a second line is not read. The key's
// section appears twice, and values from both count.
TEST_F(RegistryFile, ReadsHandWrittenFilesAsFarAsEachLineIsValid) {
  WriteFile(file,
            "REGEDIT4\r\n"
            "\r\n"
            "\"Orphan\"=dword:00000001\r\n"  // before any key line
            "; a comment\r\n"
            "[HKEY_CURRENT_USER\\SOFTWARE\\brindlecot\\KORVANE]\r\n"
            "\"Lang\"=dword:00000000\r\n"
            "\"lang\"=dword:000001F4  \r\n"  // the later line wins
            "\"Short\"=dword:0001\r\n"
            "\"BadHex\"=hex:1,02\r\n"
            "\"Open\"=\"no end\r\n"
            "\"Esc\\\"aped\"=\"a\\\\b\"\r\n"
            "\"Odd\\escape\"=\"x\"\r\n"
            "\"Latin\"=\"\xE9t\xE9\"\r\n"  // not UTF-8
            "\"Cont\"=hex:01,02,\\\r\n"
            "  03\r\n"
            "\"Del\"=-\r\n"
            "@=\"default\"\r\n"
            "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
            "\"Alea\"=dword:00000001\r\n"
            "[-HKEY_CURRENT_USER\\Software\\Gone]\r\n"
            "\"Free\"=dword:00000001\r\n"  // after a deletion: in no key
            "[HKEY_CURRENT_USER\\Software\\Brindlecot\\Korvane]\r\n"
            "\"CWMP\"=\"vlc\"\r\n"
            "\"Cut\"=hex(1):41,00,4");
  // The key line in the file differs from kKey in case, so finding the key here already tests the
  // comparison of key names.
  const auto key = registry.OpenKey(Hive::CurrentUser, kKey);
  ASSERT_TRUE(key);
  struct Case {
    std::u16string name;
    // Empty where the query must find nothing.
    std::optional<RegistryValue> value;
  } cases[] = {
      {u"Orphan", {}},
      {u"Lang", RegistryValue{kRegDword, Bytes({0xF4, 0x01, 0, 0})}},
      {u"Short", {}},
      {u"BadHex", {}},
      {u"Open", {}},
      {u"Esc\"aped", RegistryValue{kRegSz, Units(std::u16string(u"a\\b") + u'\0')}},
      {u"Odd\\escape", {}},
      {u"Latin", {}},
      {u"Cont", {}},
      {u"Del", {}},
      {u"Alea", {}},
      {u"Free", {}},
      {u"CWMP", RegistryValue{kRegSz, Units(std::u16string(u"vlc") + u'\0')}},
      {u"Cut", {}},
  };
  // Room for 100 bytes is more than any value here needs, so an empty answer means the line was
  // not accepted, not that it did not fit.
  for (const auto& c : cases) EXPECT_EQ(key->Query(c.name, 100), c.value) << text::U8(c.name);
}

// In the first case the name stands twice. Reading takes the later line, so that is the one
// replaced, with the name spelled as the caller gave it and the trailing spaces gone; changing the
// earlier line would leave the old value in force. Added lines take the file's own line ending.
TEST_F(RegistryFile, WriteChangesOneLineAndKeepsEveryOtherByte) {
  const std::string k = kKeyLine;
  // The garbage case gives its strings a length because they hold a NUL, at which a plain literal
  // would end.
  struct Case {
    const char* what;
    std::string before;
    std::string after;  // once "New" = 500 is set
  } cases[] = {
      {"the line that is read is the one changed",
       "REGEDIT4\n\n" + k + "\n\"New\"=dword:00000001\n\"NEW\"=hex:02  \n; note\n",
       "REGEDIT4\n\n" + k + "\n\"New\"=dword:00000001\n\"New\"=dword:000001f4\n; note\n"},
      {"a new value ends its key's section, before the blank line",
       "REGEDIT4\n\n" + k + "\n\"A\"=dword:00000001\n\n[HKEY_CURRENT_USER\\Other]\n\"B\"=\"x\"\n",
       "REGEDIT4\n\n" + k +
           "\n\"A\"=dword:00000001\n\"New\"=dword:000001f4\n"
           "\n[HKEY_CURRENT_USER\\Other]\n\"B\"=\"x\"\n"},
      {"CRLF kept, a cut last line kept whole", "REGEDIT4\r\n\r\n" + k + "\r\n\"Cut\"=hex:0",
       "REGEDIT4\r\n\r\n" + k + "\r\n\"Cut\"=hex:0\r\n\"New\"=dword:000001f4\r\n"},
      {"a value before any key is not the key's", "REGEDIT4\n\"New\"=dword:00000009\n" + k + "\n",
       "REGEDIT4\n\"New\"=dword:00000009\n" + k + "\n\"New\"=dword:000001f4\n"},
      {"garbage lines kept, the key added at the end", std::string("REGEDIT4\nbinary\x01\0\xFF\n[unclosed", 25),
       std::string("REGEDIT4\nbinary\x01\0\xFF\n[unclosed", 25) + "\n\n" + k + "\n\"New\"=dword:000001f4\n"},
      {"an empty file becomes a store", "", "REGEDIT4\n\n" + k + "\n\"New\"=dword:000001f4\n"},
  };
  for (const auto& c : cases) {
    WriteFile(file, c.before);
    // For the garbage and the empty file this call already writes the key line; the Set below then
    // adds the value under it.
    auto key = Create();
    ASSERT_TRUE(key) << c.what;
    EXPECT_TRUE(key->Set(u"New", kRegDword, Bytes({0xF4, 0x01, 0, 0}))) << c.what;
    EXPECT_EQ(ReadFile(file), c.after) << c.what;
  }
}

// A byte order mark before the header, and the header and UTF-16LE of the
// registry editor's later files, read as usual; a write keeps the file's
// encoding, its mark and its header.
TEST_F(RegistryFile, MarkedAndUnicodeFilesAreReadAndWrittenInTheirOwnEncoding) {
  const std::u16string unicode = u"Windows Registry Editor Version 5.00\r\n\r\n" + text::U16(kKeyLine) +
                                 u"\r\n\"Lang\"=dword:00000000\r\n\"CWMP\"=\"vlc é\"\r\n";
  // The key's section is the last in the file, so the new line lands at the very end, with CRLF
  // here and LF in the REGEDIT4 text below.
  const std::u16string unicodeAfter = unicode + u"\"New\"=dword:000001f4\r\n";
  const std::string regedit4 = "REGEDIT4\n\n" + kKeyLine + "\n\"Lang\"=dword:00000000\n\"CWMP\"=\"vlc é\"\n";
  const std::string regedit4After = regedit4 + "\"New\"=dword:000001f4\n";
  struct Case {
    const char* what;
    std::string before;
    std::string after;  // once "New" = 500 is set
  } cases[] = {
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + regedit4, "\xEF\xBB\xBF" + regedit4After},
      {"the registry editor's UTF-16LE", Utf16LeFile(unicode), Utf16LeFile(unicodeAfter)},
      {"the version 5 header in UTF-8", text::U8(unicode), text::U8(unicodeAfter)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(file, c.before);
    auto key = Create();
    ASSERT_TRUE(key);
    // Read before the write, so that a decoding error is not mistaken for a writing error.
    EXPECT_EQ(key->Query(u"Lang", 4), (RegistryValue{kRegDword, Bytes({0, 0, 0, 0})}));
    EXPECT_EQ(key->Query(u"CWMP", 100), (RegistryValue{kRegSz, Units(std::u16string(u"vlc é") + u'\0')}));
    EXPECT_TRUE(key->Set(u"New", kRegDword, Bytes({0xF4, 0x01, 0, 0})));
    // Compared inside EXPECT_TRUE, so a failure reports the case but does not print the UTF-16
    // bytes.
    EXPECT_TRUE(ReadFile(file) == c.after);
    EXPECT_TRUE(registry.OpenKey(Hive::CurrentUser, kKey)->Query(u"New", 4));
  }
  // A file that is only a mark is an empty store, and a new key follows the
  // file's form.
  WriteFile(file, "\xFF\xFE");
  // The two mark bytes alone decide the form: the store becomes UTF-16LE with the version 5
  // header, while a file of no bytes at all becomes a REGEDIT4 store.
  ASSERT_TRUE(Create());
  EXPECT_TRUE(ReadFile(file) == Utf16LeFile(u"Windows Registry Editor Version 5.00\n\n" + text::U16(kKeyLine) + u"\n"));
}

// Reading and creating are both refused, since a write based on a file that was not fully
// understood would destroy its contents. The oversized file is otherwise a valid header and one
// long comment, so its size alone is the reason.
TEST_F(RegistryFile, FilesThatAreNotOursAreNeverRewritten) {
  struct Case {
    const char* what;
    // Some literals are split because an escape would swallow the next character: \x7F followed by
    // E would read as one hex number, and \0 followed by 4 as one octal number. The lengths keep
    // the NULs inside.
    std::string bytes;
  } cases[] = {
      {"no REGEDIT4 line", kKeyLine + "\n\"Lang\"=dword:00000000\n"},
      {"cut in the first line", "REGE"},
      {"binary", std::string("\x7F"
                             "ELF\x02\x01\x01\0\0\0",
                             10)},
      {"too large", "REGEDIT4\n" + std::string(5 * 1024 * 1024, ';')},
      {"UTF-16 without its byte order mark", std::string("R\0E\0G\0E\0D\0I\0T\0"
                                                         "4\0",
                                                         16)},
      {"UTF-16 cut in a unit", Utf16LeFile(u"REGEDIT4\n") + "\n"},
      {"UTF-16 with an unpaired surrogate", Utf16LeFile(std::u16string(u"REGEDIT4\n;") + char16_t{0xD800} + u"\n")},
  };
  for (const auto& c : cases) {
    WriteFile(file, c.bytes);
    EXPECT_FALSE(Create()) << c.what;
    EXPECT_FALSE(registry.OpenKey(Hive::CurrentUser, kKey)) << c.what;
    EXPECT_TRUE(ReadFile(file) == c.bytes) << c.what;
    // Not even registry.reg.lock may appear beside a refused file.
    EXPECT_EQ(Entries(folder), std::set<std::string>{"registry.reg"}) << c.what;
  }
  // Nor what is not a file at all; a FIFO must not hang the reader.
  fs::remove(file);
  // A plain open for reading on a FIFO waits until someone opens it for writing, and nobody does
  // here.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_FALSE(Create());
  fs::remove(file);
  fs::create_directory(file);
  EXPECT_FALSE(Create());
  // A directory in the file's place must not get a temporary file put inside it either.
  EXPECT_TRUE(fs::is_empty(file));
}

TEST_F(RegistryFile, OpeningCreatesNothingCreatingMakesAPrivateFolder) {
  // Two folder levels are missing, so creating the key has to make both, and the loop below checks
  // the mode of each.
  const fs::path deeper = dir / "config" / "korvane" / "registry.reg";
  const Registry fresh(RegistryFiles{deeper, deeper.parent_path() / "machine.reg"});
  EXPECT_FALSE(fresh.OpenKey(Hive::CurrentUser, kKey));
  EXPECT_FALSE(fs::exists(dir / "config"));

  ASSERT_TRUE(fresh.CreateKey(Hive::CurrentUser, kKey));
  EXPECT_EQ(ReadFile(deeper), "REGEDIT4\n\n" + kKeyLine + "\n");
  for (const auto& folderMade : {dir / "config", deeper.parent_path()})
    EXPECT_EQ(fs::status(folderMade).permissions(), fs::perms::owner_all) << folderMade;
  EXPECT_TRUE(fresh.OpenKey(Hive::CurrentUser, kKey));
  // The key was created for the current user; the machine hive has its own file, which is neither
  // written nor made.
  EXPECT_FALSE(fresh.OpenKey(Hive::LocalMachine, kKey));  // another file
  EXPECT_FALSE(fs::exists(deeper.parent_path() / "machine.reg"));
}

TEST_F(RegistryFile, FailedOrRefusedWritesLeaveTheOldFileAndNoTemporaryFile) {
  auto key = Create();
  ASSERT_TRUE(key);
  // Several writes in a row, so that leftovers would pile up. The last one leaves Lang at 2.
  for (std::uint8_t i = 0; i < 3; ++i) ASSERT_TRUE(key->Set(u"Lang", kRegDword, Bytes({i, 0, 0, 0})));
  const std::string before = ReadFile(file);
  // The lock file stays after a write and is not a leftover.
  EXPECT_EQ(Entries(folder), (std::set<std::string>{"registry.reg", "registry.reg.lock"}));

  // Another process holding the lock for long: the write gives up instead of hanging.
  platform::UniqueFd holder(::open((folder / "registry.reg.lock").c_str(), O_RDWR | O_CLOEXEC));
  // A flock lock belongs to the open file description, so this one shuts out a lock taken through
  // another open() even within the same process. The file is opened without O_CREAT and exists
  // because of the writes above.
  ASSERT_EQ(::flock(holder.Get(), LOCK_EX), 0);
  // The 9 is a value not written before, so a write that got through would show in the comparison
  // with the old bytes below.
  EXPECT_FALSE(key->Set(u"Lang", kRegDword, Bytes({9, 0, 0, 0})));
  holder.Close();

  // A folder that cannot be made.
  WriteFile(dir / "blocked", "a file");
  // A plain file stands where the folder would have to be, so nothing can be created below it.
  const Registry blocked(RegistryFiles{dir / "blocked" / "registry.reg", {}});
  EXPECT_FALSE(blocked.CreateKey(Hive::CurrentUser, kKey));

  EXPECT_EQ(ReadFile(file), before);
  EXPECT_EQ(Entries(folder), (std::set<std::string>{"registry.reg", "registry.reg.lock"}));
  EXPECT_EQ(ReadFile(dir / "blocked"), "a file");
}

// Settings folders kept with the user's dotfiles: registry.reg is a link.
class LinkedRegistryFile : public RegistryFile {
 protected:
  // The base version must run first, since it makes the folder that the link is put in.
  void SetUp() override {
    RegistryFile::SetUp();
    fs::create_directories(elsewhere);
  }

  // Beside the program's folder, which is why the relative link ../dotfiles/current.reg leads
  // here.
  fs::path elsewhere = dir / "dotfiles";
  // Holds Lang = 1, so a SetLang(2) that gets through changes the bytes.
  const std::string stored = "REGEDIT4\n\n" + kKeyLine + "\n\"Lang\"=dword:00000001\n";
};

TEST_F(LinkedRegistryFile, AWriteReplacesTheLinksFinalTargetAndKeepsTheLinks) {
  // A relative link to another link, as dotfiles managers make them.
  WriteFile(elsewhere / "korvane.reg", stored);
  // Mode 0640, set explicitly so that the check after the write can compare it: a replacement file
  // has to take over the mode of the one it replaces.
  fs::permissions(elsewhere / "korvane.reg", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A relative target is resolved from the folder of the link itself, so the chain runs
  // registry.reg, current.reg, korvane.reg.
  fs::create_symlink("korvane.reg", elsewhere / "current.reg");
  fs::create_symlink("../dotfiles/current.reg", file);

  ASSERT_TRUE(SetLang(2));
  // Renaming a new file onto registry.reg would put a plain file in place of the link. This is an
  // ASSERT because read_symlink throws on anything that is not a link.
  ASSERT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(fs::read_symlink(file), "../dotfiles/current.reg");
  EXPECT_EQ(fs::read_symlink(elsewhere / "current.reg"), "korvane.reg");
  EXPECT_EQ(ReadFile(elsewhere / "korvane.reg"), "REGEDIT4\n\n" + kKeyLine + "\n\"Lang\"=dword:00000002\n");
  EXPECT_EQ(fs::status(elsewhere / "korvane.reg").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The lock stays in the program's own folder; no temporary file anywhere.
  EXPECT_EQ(Entries(folder), (std::set<std::string>{"registry.reg", "registry.reg.lock"}));
  EXPECT_EQ(Entries(elsewhere), (std::set<std::string>{"korvane.reg", "current.reg"}));

  // The Registry is a temporary, gone at the end of this statement, while the key is still queried
  // below; a key therefore must not depend on the object that opened it.
  const auto reopened = Registry(RegistryFiles{file, {}}).OpenKey(Hive::CurrentUser, kKey);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->Query(u"Lang", 4), (RegistryValue{kRegDword, Bytes({2, 0, 0, 0})}));
}

// A link that dangles, loops or ends at something other than a plain file must make the write
// fail, and the missing target must not be created through it.
TEST_F(LinkedRegistryFile, ALinkToWhatIsNotTheUsersFileIsNeverWrittenThrough) {
  struct Case {
    const char* what;
    // Returns void because ASSERT_EQ needs that. A failing one leaves just the lambda, not the
    // test.
    std::function<void()> plant;  // makes what registry.reg links to
    fs::path linkTo;
  } cases[] = {
      {"a missing file", [] {}, elsewhere / "missing.reg"},
      {"a missing folder", [] {}, elsewhere / "gone" / "registry.reg"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo((elsewhere / "fifo").c_str(), 0600), 0); }, elsewhere / "fifo"},
      {"a folder", [&] { fs::create_directory(elsewhere / "folder"); }, elsewhere / "folder"},
      {"itself, through another link", [&] { fs::create_symlink(file, elsewhere / "loop"); }, elsewhere / "loop"},
  };
  for (const auto& c : cases) {
    fs::remove_all(elsewhere);
    fs::create_directory(elsewhere);
    c.plant();
    // Taken after planting, so the later comparison catches additions as well as removals at the
    // link's target.
    const std::set<std::string> planted = Entries(elsewhere);
    // Removes the link and not what it points to; in the first round there is nothing to remove,
    // which is no error.
    fs::remove(file);
    fs::create_symlink(c.linkTo, file);

    EXPECT_FALSE(SetLang(2)) << c.what;
    ASSERT_TRUE(fs::is_symlink(file)) << c.what;
    EXPECT_EQ(fs::read_symlink(file), c.linkTo) << c.what;
    EXPECT_EQ(Entries(folder), std::set<std::string>{"registry.reg"}) << c.what;
    EXPECT_EQ(Entries(elsewhere), planted) << c.what;
  }
}

TEST_F(LinkedRegistryFile, ALinkToAnotherUsersFileReadsButIsNeverWrittenThrough) {
  // Root is not held back by permission bits, so the refusal below has to come from who owns the
  // file.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  const passwd* nobody = ::getpwnam("nobody");
  if (!nobody) GTEST_SKIP() << "no user nobody";
  const fs::path theirs = elsewhere / "registry.reg";
  WriteFile(theirs, stored);
  ASSERT_EQ(::chown(theirs.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  fs::create_symlink(theirs, file);

  // Succeeds because the key is already in the file and nothing needs writing; it is the Set
  // inside SetLang that must fail.
  const auto key = Create();
  ASSERT_TRUE(key);
  EXPECT_EQ(key->Query(u"Lang", 4), (RegistryValue{kRegDword, Bytes({1, 0, 0, 0})}));
  EXPECT_FALSE(SetLang(2));
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(ReadFile(theirs), stored);
  struct stat st {};
  ASSERT_EQ(::stat(theirs.c_str(), &st), 0);
  // A replaced file would belong to the user running the test, even if its bytes were the same.
  EXPECT_EQ(st.st_uid, nobody->pw_uid);
  EXPECT_EQ(Entries(folder), std::set<std::string>{"registry.reg"});
  EXPECT_EQ(Entries(elsewhere), std::set<std::string>{"registry.reg"});
}

// Opening the lock with O_CREAT through a dangling link would create a file wherever the link
// points. The write must fail instead, and the planted entry has to stay in place.
TEST_F(LinkedRegistryFile, ALockFileThatIsNotAPlainFileStopsTheWriteAndCreatesNothing) {
  const fs::path lock = folder / "registry.reg.lock";
  struct Case {
    const char* what;
    std::function<void()> plant;
  } cases[] = {
      {"a link to a missing file elsewhere", [&] { fs::create_symlink(elsewhere / "planted", lock); }},
      {"a link to a file elsewhere",
       [&] {
         WriteFile(elsewhere / "planted", "");
         fs::create_symlink(elsewhere / "planted", lock);
       }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }},
  };
  for (const auto& c : cases) {
    fs::remove_all(elsewhere);
    fs::create_directory(elsewhere);
    fs::remove(lock);
    // The key is there from the start, so each case reaches the value write, the step that needs
    // the lock.
    WriteFile(file, stored);
    c.plant();
    const std::set<std::string> planted = Entries(elsewhere);

    EXPECT_FALSE(SetLang(2)) << c.what;
    EXPECT_EQ(ReadFile(file), stored) << c.what;
    EXPECT_EQ(Entries(folder), (std::set<std::string>{"registry.reg", "registry.reg.lock"})) << c.what;
    EXPECT_EQ(Entries(elsewhere), planted) << c.what;
  }
}

// Each write reads the whole file and puts back a changed one. Without the lock around both steps,
// a process could put back a copy read before another's change, and that value would vanish.
TEST_F(RegistryFile, ConcurrentWritersNeverLoseEachOthersValues) {
  // The store exists before the fork, so the children compete over values and not over creating
  // the file.
  ASSERT_TRUE(Create());
  constexpr int kWriters = 4;
  constexpr int kValues = 10;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must end in _exit: otherwise it would go on with the parent's loop, fork children
    // of its own and run the fixture's destructors.
    if (pid == 0) {
      // Each process opens its own key, as another instance would.
      auto key = Create();
      // The outcome travels in the exit status, since a test failure recorded in the child would
      // never reach the parent. The loop stops at the first write that fails.
      bool ok = key.has_value();
      for (int v = 0; ok && v < kValues; ++v)
        ok = key->Set(text::U16("w" + std::to_string(w) + "v" + std::to_string(v)), kRegDword, Bytes({v, 0, 0, 0}));
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child killed by a signal has no exit status, hence the WIFEXITED check first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const auto key = registry.OpenKey(Hive::CurrentUser, kKey);
  ASSERT_TRUE(key);
  // All 40 names, w0v0 to w3v9, must be there once the children have ended.
  for (int w = 0; w < kWriters; ++w)
    for (int v = 0; v < kValues; ++v)
      EXPECT_TRUE(key->Query(text::U16("w" + std::to_string(w) + "v" + std::to_string(v)), 4)) << w << " " << v;
}

}  // namespace
}  // namespace korvane::settings
