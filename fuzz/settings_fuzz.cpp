// Any bytes as the settings file of both hives: reading the settings must
// neither crash nor hang; a file that is not ours is never written and
// reads as no file at all; in one that is, each write changes only its own
// value and never leaves the file with fewer lines.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_file.h"
#include "settings/registry.h"
#include "settings/settings.h"
#include "settings/storage_root.h"
#include "tests/core/temp_dir.h"

namespace {

using namespace korvane::settings;
namespace fs = std::filesystem;
using korvane::testing::ReadFile;

constexpr std::u16string_view kCard = u"/media/card";
constexpr std::u16string_view kSkinFolder = u"/media/card/Skins/Blue";

Settings Read(const Registry& registry, StorageRoot& root) {
  static const StoragePlaces places{{"/media/card"}, "/home/u/Documents", "/home/u/Music"};
  Settings settings;
  ReadSettings(settings, root, registry, places);
  return settings;
}

std::optional<RegistryValue> Stored(const Registry& registry, Hive hive, std::u16string_view key,
                                    std::u16string_view name) {
  const auto open = registry.OpenKey(hive, key);
  return open ? open->Query(name, 1 << 20) : std::nullopt;
}

// Whether the skin choice went where the program's key points, or left the
// other hive's file as it was.
bool SkinChoiceKept(const Registry& registry, const RegistryFiles& files, const std::string& machineBefore) {
  if (!WriteSkinChoice(registry, kSkinFolder)) return ReadFile(files.localMachine) == machineBefore;
  const auto path = Stored(registry, Hive::CurrentUser, kSettingsKey, u"SkinWMP");
  const auto name = Stored(registry, Hive::CurrentUser, kSettingsKey, u"SkinDirWMP");
  if (!path || !name) return false;
  auto text = [](const RegistryValue& v) {
    std::u16string units = UnitsOfBytes(v.data);
    return units.substr(0, units.find(u'\0'));
  };
  std::u16string folder(kSkinFolder);
  folder += u'\0';
  const auto skin = Stored(registry, Hive::LocalMachine, text(*path), text(*name));
  return skin && *skin == RegistryValue{kRegSz, BytesOfUnits(folder)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path folder = korvane::fuzz::PrivateFolder() / "korvane";
  static const RegistryFiles files{folder / "registry.reg", folder / "machine.reg"};
  fs::create_directories(folder);
  korvane::fuzz::WriteBytes(files.currentUser, data, size);
  korvane::fuzz::WriteBytes(files.localMachine, data, size);
  const std::string input(reinterpret_cast<const char*>(data), size);
  const Registry registry(files);

  StorageRoot root;
  const Settings first = Read(registry, root);
  if (!RegistryText::Parse(input)) {
    // As if there were no settings file at all, and the card found all the same.
    static const Registry none{RegistryFiles{}};
    StorageRoot noRoot;
    if (!(first == Read(none, noRoot)) || !(root == kCard)) __builtin_trap();
    if (WriteLanguage(registry, 0) || WriteSkinChoice(registry, kSkinFolder)) __builtin_trap();
    if (ReadFile(files.currentUser) != input || ReadFile(files.localMachine) != input) __builtin_trap();
    return 0;
  }

  // The card was chosen and recorded without its terminator.
  if (!(root == kCard)) __builtin_trap();
  if (Stored(registry, Hive::CurrentUser, kSettingsKey, u"SD_Path") != RegistryValue{kRegSz, BytesOfUnits(kCard)})
    __builtin_trap();
  const std::string afterRead = ReadFile(files.currentUser);
  if (std::count(afterRead.begin(), afterRead.end(), '\n') < std::count(input.begin(), input.end(), '\n'))
    __builtin_trap();

  // Reading again finds the same and writes nothing new.
  if (!(Read(registry, root) == first) || ReadFile(files.currentUser) != afterRead) __builtin_trap();

  // The options dialog's writes change their own values only.
  if (!WriteLanguage(registry, 0) || !WriteRandomOrder(registry, !first.RandomOrder) ||
      !WriteCloseOthersFirst(registry, !first.CloseOthersFirst))
    __builtin_trap();
  Settings expected = first;
  expected.LanguageOffset = 0;
  expected.FirstRun = false;
  expected.RandomOrder = !first.RandomOrder;
  expected.CloseOthersFirst = !first.CloseOthersFirst;
  if (!(Read(registry, root) == expected)) __builtin_trap();
  const std::string afterWrites = ReadFile(files.currentUser);
  if (std::count(afterWrites.begin(), afterWrites.end(), '\n') < std::count(afterRead.begin(), afterRead.end(), '\n'))
    __builtin_trap();

  if (!SkinChoiceKept(registry, files, input)) __builtin_trap();
  return 0;
}
