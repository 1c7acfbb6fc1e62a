#include "settings/settings.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

namespace korvane::settings {
namespace {

// Values are read from `key`, or from none (nothing is present) when the
// settings file cannot serve.
std::optional<RegistryValue> Query(const RegistryKey* key, std::u16string_view name, std::size_t room) {
  return key ? key->Query(name, room) : std::nullopt;
}

// A text value of room 2 * N bytes: its units up to the first zero (a value
// stored without a terminator simply ends with its bytes). False, leaving
// `field` alone, when it is absent or does not fit whole.
template <std::size_t N>
bool ReadText(const RegistryKey* key, std::u16string_view name, text::FixedText<N>& field) {
  const auto value = Query(key, name, 2 * N);
  if (!value) return false;
  std::u16string units = UnitsOfBytes(value->data);
  units.resize(std::min(units.size(), units.find(u'\0')));
  return field.AssignWhole(units);
}

template <typename T>
constexpr bool kIsText = false;
template <std::size_t N>
constexpr bool kIsText<text::FixedText<N>> = true;

// Every text field of the table, from its value, else its default.
void ReadTexts(const RegistryKey* key, Settings& settings) {
  for (const auto& field : kSettingFields)
    std::visit(
        [&](auto member) {
          auto& into = settings.*member;
          if constexpr (kIsText<std::remove_cvref_t<decltype(into)>>)
            if (!ReadText(key, field.value, into)) into.Assign(field.textDefault);
        },
        field.member);
}

// A number value of room 4 bytes, read over `number`: the stored bytes
// replace its low bytes, as they would fill the start of the room, so a
// shorter value leaves the high bytes as they were.
bool ReadNumber(const RegistryKey* key, std::u16string_view name, std::uint32_t& number) {
  const auto value = Query(key, name, 4);
  if (!value) return false;
  for (std::size_t i = 0; i < value->data.size(); ++i) {
    const unsigned shift = 8 * static_cast<unsigned>(i);
    number = (number & ~(0xFFu << shift)) | static_cast<std::uint32_t>(value->data[i]) << shift;
  }
  return true;
}

// The row of the table for `member`; one without a value when it has none.
const SettingField& FieldOf(const SettingField::Member& member) {
  static constexpr SettingField kNoRow{};
  for (const auto& field : kSettingFields)
    if (field.member == member) return field;
  return kNoRow;
}

// The value a field of the record is read from and written to.
std::u16string_view ValueOf(const SettingField::Member& member) { return FieldOf(member).value; }

// A number field of the table, from its value read over what the record
// holds, else its default; the row's flag, if any, tells whether the value
// was absent. Without a store nothing read could be kept: the flag stays
// off.
template <typename T>
void ReadNumberField(const RegistryKey* key, Settings& settings, T Settings::*member) {
  const SettingField& field = FieldOf(member);
  auto number = static_cast<std::uint32_t>(settings.*member);
  const bool read = ReadNumber(key, field.value, number) && number != field.numberCountedAbsent;
  const bool held =
      field.numbersHeld.empty() || std::ranges::find(field.numbersHeld, number) != field.numbersHeld.end();
  if (field.numberLimit) number = std::min(number, *field.numberLimit);
  settings.*member = static_cast<T>(read && held ? number : field.numberDefault);
  if (field.absentFlag) settings.*field.absentFlag = key && !read;
}

void ReadCapacityFields(const RegistryKey* key, Settings& settings) {
  ReadNumberField(key, settings, &Settings::MaxAlbums);
  ReadNumberField(key, settings, &Settings::MaxTracks);
}

bool IsOne(const RegistryKey* key, std::u16string_view name) {
  std::uint32_t number = 0;
  return ReadNumber(key, name, number) && number == 1;
}

bool WriteNumber(const Registry& registry, std::u16string_view name, std::uint32_t number) {
  auto key = registry.CreateKey(Hive::CurrentUser, kSettingsKey);
  const std::uint8_t bytes[] = {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                                static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)};
  return key && key->Set(name, kRegDword, bytes);
}

}  // namespace

bool PlayerNamesAreDefault(const Settings& settings) {
  return settings.PlayerClass.View() == kDefaultPlayerClass && settings.PlayerTitle.View() == kDefaultPlayerTitle;
}

bool ReadSettings(Settings& settings, StorageRoot& root, const Registry& registry, const StoragePlaces& places) {
  auto key = registry.CreateKey(Hive::CurrentUser, kSettingsKey);
  const RegistryKey* const from = key ? &*key : nullptr;
  ReadTexts(from, settings);
  ReadNumberField(from, settings, &Settings::PlayCommand);

  // The card is found whatever the settings file holds.
  if (LocateStorageRoot(places, root) == 1 && key) key->Set(u"SD_Path", kRegSz, BytesOfUnits(root.View()));

  ReadNumberField(from, settings, &Settings::LanguageOffset);
  for (const auto& field : kSettingFields) {
    const auto* flag = std::get_if<bool Settings::*>(&field.member);
    if (flag && !field.value.empty()) settings.*(*flag) = IsOne(from, field.value);
  }
  ReadCapacityFields(from, settings);
  return key.has_value();
}

void ReadCapacities(Settings& settings, const Registry& registry) {
  const auto key = registry.OpenKey(Hive::CurrentUser, kSettingsKey);
  ReadCapacityFields(key ? &*key : nullptr, settings);
}

bool WriteLanguage(const Registry& registry, std::int32_t languageOffset) {
  return WriteNumber(registry, ValueOf(&Settings::LanguageOffset), static_cast<std::uint32_t>(languageOffset));
}

bool WriteFlag(const Registry& registry, bool Settings::*flag, bool on) {
  const std::u16string_view name = ValueOf(flag);
  return !name.empty() && WriteNumber(registry, name, on ? 1 : 0);
}

bool WriteRandomOrder(const Registry& registry, bool on) { return WriteFlag(registry, &Settings::RandomOrder, on); }

bool WriteCloseOthersFirst(const Registry& registry, bool on) {
  return WriteFlag(registry, &Settings::CloseOthersFirst, on);
}

bool WriteSkinChoice(const Registry& registry, std::u16string_view skinFolder) {
  const auto key = registry.OpenKey(Hive::CurrentUser, kSettingsKey);
  text::FixedText<20> valueName;
  text::FixedText<60> playerKeyPath;
  if (!key || !ReadText(&*key, u"SkinDirWMP", valueName) || !ReadText(&*key, u"SkinWMP", playerKeyPath)) return false;
  auto playerKey = registry.OpenKey(Hive::LocalMachine, playerKeyPath.View());
  std::u16string folder(skinFolder);
  folder += u'\0';
  return playerKey && playerKey->Set(valueName.View(), kRegSz, BytesOfUnits(folder));
}

}  // namespace korvane::settings
