// The settings Korvane keeps between runs: values under the program's key of
// the settings store, read once at start, a few written back by the options
// dialog when they change.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "settings/registry.h"
#include "settings/storage_root.h"
#include "text/fixed_text.h"

namespace korvane::settings {

// The program's key under HKEY_CURRENT_USER.
inline constexpr std::u16string_view kSettingsKey = u"Software\\Brindlecot\\Korvane";

// The media player's names when the user has set none: the handset's
// player, which no Linux player bears.
inline constexpr std::u16string_view kDefaultPlayerClass = u"WMP8.0 for SmartPhone";
inline constexpr std::u16string_view kDefaultPlayerTitle = u"Windows Media";

// The record as it stands before ReadSettings holds the start-up defaults.
struct Settings {
  std::int32_t LanguageOffset = 500;  // 0 French, 500 English: added to every resource number
  bool FirstRun = false;              // no language chosen yet
  bool RandomOrder = false;           // ticked titles are saved shuffled
  bool CloseOthersFirst = false;      // other players may be closed before playing
  std::uint32_t MaxAlbums = 30;       // rows of the catalogue's tables: 1 .. kMaxCapacity
  std::uint32_t MaxTracks = 500;
  text::FixedText<30> PlayerClass;   // identify the media player: class and title
  text::FixedText<20> PlayerTitle;   //   (on Linux its MPRIS name's last part and Identity)
  text::FixedText<30> BrowserClass;  // identifies the help browser
  std::uint32_t PlayCommand = 0;     // the player's play/stop command number

  // Field by field, so a new field is compared without anyone listing it.
  friend bool operator==(const Settings&, const Settings&) = default;
};

// One field of the record: the name it is shown by, the value it is read
// from (none for FirstRun, which tells that Lang was missing), where it lies
// in the record and, for a text, what it holds when its value is absent.
// A number also has what it holds when its value is absent, the numbers it
// may hold (any other read gives the default; none listed, any is kept), a
// stored number that counts as absent, the largest number it holds (a
// larger one read gives that), and the flag that tells its value was
// absent.
struct SettingField {
  using Member = std::variant<std::int32_t Settings::*, bool Settings::*, std::uint32_t Settings::*,
                              text::FixedText<30> Settings::*, text::FixedText<20> Settings::*>;
  std::string_view name;
  std::u16string_view value;
  Member member;
  std::u16string_view textDefault = {};
  std::uint32_t numberDefault = 0;
  std::span<const std::uint32_t> numbersHeld = {};
  std::optional<std::uint32_t> numberCountedAbsent = {};
  std::optional<std::uint32_t> numberLimit = {};
  bool Settings::*absentFlag = nullptr;
};

// The languages that have texts, French and English: any other number,
// typed by hand or left by another program, reads as English rather than
// as no texts.
inline constexpr std::uint32_t kLanguageOffsets[] = {0, 500};

// The most rows MaxAlbums and MaxTracks may give a table: a tree item
// holds its row in 16 bits.
inline constexpr std::uint32_t kMaxCapacity = 65535;

// Every field of the record, in its order: what ReadSettings reads, what
// `korvane-inspect settings` shows, and where a flag the options dialog
// saves is written.
inline constexpr auto kSettingFields = std::to_array<SettingField>({
    // A first start is one without a language chosen; a stored 1 is none.
    {.name = "LanguageOffset",
     .value = u"Lang",
     .member = &Settings::LanguageOffset,
     .numberDefault = 500,
     .numbersHeld = kLanguageOffsets,
     .numberCountedAbsent = 1,
     .absentFlag = &Settings::FirstRun},
    {"FirstRun", {}, &Settings::FirstRun},
    {"RandomOrder", u"Alea", &Settings::RandomOrder},
    {"CloseOthersFirst", u"Free", &Settings::CloseOthersFirst},
    // The capacities: 0 is no choice (the default); a larger number than a
    // table can have gives the largest it can.
    {.name = "MaxAlbums",
     .value = u"MaxAlbums",
     .member = &Settings::MaxAlbums,
     .numberDefault = 30,
     .numberCountedAbsent = 0,
     .numberLimit = kMaxCapacity},
    {.name = "MaxTracks",
     .value = u"MaxTracks",
     .member = &Settings::MaxTracks,
     .numberDefault = 500,
     .numberCountedAbsent = 0,
     .numberLimit = kMaxCapacity},
    {"PlayerClass", u"CWMP", &Settings::PlayerClass, kDefaultPlayerClass},
    {"PlayerTitle", u"TWMP", &Settings::PlayerTitle, kDefaultPlayerTitle},
    {"BrowserClass", u"CWIE", &Settings::BrowserClass, u"IExplore"},
    {.name = "PlayCommand", .value = u"PWMP", .member = &Settings::PlayCommand, .numberDefault = 40029},
});

// Fills `settings` from the program's key (created when missing), locates
// the storage root among `places` and records it. Each value is read with a
// room in bytes; a value that is absent, larger than its room, or a text
// that does not fit its field whole, counts as absent. Types are not
// checked: the bytes are taken as stored.
//
//   value  type       room  into              when absent
//   CWMP   REG_SZ       60  PlayerClass       "WMP8.0 for SmartPhone"
//   TWMP   REG_SZ       40  PlayerTitle       "Windows Media"
//   CWIE   REG_SZ       60  BrowserClass      "IExplore"
//   PWMP   REG_DWORD     4  PlayCommand       40029
//   Lang   REG_DWORD     4  LanguageOffset    500 and FirstRun set; a stored 1 counts as absent,
//                                             0 is French, any other number English (500)
//   Alea   REG_DWORD     4  RandomOrder       off; on exactly when the number is 1
//   Free   REG_DWORD     4  CloseOthersFirst  off; on exactly when the number is 1
//   MaxAlbums  REG_DWORD 4  MaxAlbums         30; 0 counts as absent, above 65535 gives 65535
//   MaxTracks  REG_DWORD 4  MaxTracks         500; the same rules
//
// Between PWMP and Lang the root is located; when a card was chosen, SD_Path
// is set to the root as REG_SZ without a terminator (size twice its length),
// for other programs; Korvane never reads it.
//
// When the key can be neither opened nor created (a settings file Korvane
// cannot use, which is left as it is, or a folder it cannot write), every
// value takes its default, FirstRun stays off (no language chosen could be
// kept), the root is located all the same and nothing is written; the
// result is false. True when the values came from the key.
bool ReadSettings(Settings& settings, StorageRoot& root, const Registry& registry, const StoragePlaces& places);

// Reads only MaxAlbums and MaxTracks, as ReadSettings does, without creating
// the key or writing anything: for a tool that loads a card as a start
// would. A missing key or a file that cannot be used gives the defaults.
void ReadCapacities(Settings& settings, const Registry& registry);

// Whether the player's names are still those of the handset's player.
bool PlayerNamesAreDefault(const Settings& settings);

// The options dialog's writes to the program's key (created when missing),
// each a 4-byte REG_DWORD: Lang = the offset (0 or 500), Alea and Free = 1
// or 0. False when nothing could be written; the dialog does not report it.
// WriteFlag writes the value of any flag of the table that has one.
bool WriteLanguage(const Registry& registry, std::int32_t languageOffset);
bool WriteFlag(const Registry& registry, bool Settings::*flag, bool on);
bool WriteRandomOrder(const Registry& registry, bool on);
bool WriteCloseOthersFirst(const Registry& registry, bool on);

// Hands the chosen skin folder to the media player's own setting, which the
// program's key names but never writes: SkinWMP (REG_SZ, room 120) is the
// path of a key under HKEY_LOCAL_MACHINE, SkinDirWMP (REG_SZ, room 40) the
// name of the value there. Only when the program's key and both values are
// present and that key already exists is `skinFolder` stored, as REG_SZ
// with its terminator. False when nothing was written.
bool WriteSkinChoice(const Registry& registry, std::u16string_view skinFolder);

}  // namespace korvane::settings
