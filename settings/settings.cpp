#include "settings/settings.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace korvane::settings {
namespace {

// A text value of room 2 * N bytes: its units up to the first zero (a value
// stored without a terminator simply ends with its bytes). False, leaving
// `field` alone, when it is absent or does not fit whole.
template <std::size_t N>
bool ReadText(const RegistryKey& key, std::u16string_view name, text::FixedText<N>& field) {
  const auto value = key.Query(name, 2 * N);
  if (!value) return false;
  std::u16string units = UnitsOfBytes(value->data);
  units.resize(std::min(units.size(), units.find(u'\0')));
  return field.AssignWhole(units);
}

template <std::size_t N>
void ReadTextOr(const RegistryKey& key, std::u16string_view name, text::FixedText<N>& field,
                std::u16string_view fallback) {
  if (!ReadText(key, name, field)) field.Assign(fallback);
}

// A number value of room 4 bytes, read over `number`: the stored bytes
// replace its low bytes, as they would fill the start of the room, so a
// shorter value leaves the high bytes as they were.
bool ReadNumber(const RegistryKey& key, std::u16string_view name, std::uint32_t& number) {
  const auto value = key.Query(name, 4);
  if (!value) return false;
  for (std::size_t i = 0; i < value->data.size(); ++i) {
    const unsigned shift = 8 * static_cast<unsigned>(i);
    number = (number & ~(0xFFu << shift)) | static_cast<std::uint32_t>(value->data[i]) << shift;
  }
  return true;
}

bool IsOne(const RegistryKey& key, std::u16string_view name) {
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

void ReadSettings(Settings& settings, StorageRoot& root, const Registry& registry, const StoragePlaces& places) {
  auto key = registry.CreateKey(Hive::CurrentUser, kSettingsKey);
  if (!key) return;
  ReadTextOr(*key, u"CWMP", settings.PlayerClass, kDefaultPlayerClass);
  ReadTextOr(*key, u"TWMP", settings.PlayerTitle, kDefaultPlayerTitle);
  ReadTextOr(*key, u"CWIE", settings.BrowserClass, u"IExplore");
  if (!ReadNumber(*key, u"PWMP", settings.PlayCommand)) settings.PlayCommand = 40029;

  if (LocateStorageRoot(places, root) == 1) key->Set(u"SD_Path", kRegSz, BytesOfUnits(root.View()));

  auto language = static_cast<std::uint32_t>(settings.LanguageOffset);
  settings.FirstRun = !ReadNumber(*key, u"Lang", language) || language == 1;
  settings.LanguageOffset = settings.FirstRun ? 500 : static_cast<std::int32_t>(language);
  settings.RandomOrder = IsOne(*key, u"Alea");
  settings.CloseOthersFirst = IsOne(*key, u"Free");
}

bool WriteLanguage(const Registry& registry, std::int32_t languageOffset) {
  return WriteNumber(registry, u"Lang", static_cast<std::uint32_t>(languageOffset));
}

bool WriteRandomOrder(const Registry& registry, bool on) { return WriteNumber(registry, u"Alea", on ? 1 : 0); }

bool WriteCloseOthersFirst(const Registry& registry, bool on) { return WriteNumber(registry, u"Free", on ? 1 : 0); }

bool WriteSkinChoice(const Registry& registry, std::u16string_view skinFolder) {
  const auto key = registry.OpenKey(Hive::CurrentUser, kSettingsKey);
  text::FixedText<20> valueName;
  text::FixedText<60> playerKeyPath;
  if (!key || !ReadText(*key, u"SkinDirWMP", valueName) || !ReadText(*key, u"SkinWMP", playerKeyPath)) return false;
  auto playerKey = registry.OpenKey(Hive::LocalMachine, playerKeyPath.View());
  std::u16string folder(skinFolder);
  folder += u'\0';
  return playerKey && playerKey->Set(valueName.View(), kRegSz, BytesOfUnits(folder));
}

}  // namespace korvane::settings
