// korvane-inspect settings [--json]: the settings as a start reads them.
#include <cstdio>
#include <string>

#include "app/inspect/commands.h"
#include "app/inspect/json.h"
#include "platform/card_source.h"
#include "platform/user_dirs.h"
#include "settings/registry.h"
#include "settings/settings.h"
#include "settings/storage_root.h"
#include "text/printable.h"
#include "text/unicode.h"

namespace korvane::inspect {
namespace {

constexpr const char* kUsage =
    "usage: korvane-inspect settings [--json]\n"
    "\n"
    "Reads the settings from $XDG_CONFIG_HOME/korvane/registry.reg exactly as\n"
    "Korvane does at start and prints LanguageOffset, FirstRun, RandomOrder,\n"
    "CloseOthersFirst, PlayerClass, PlayerTitle, BrowserClass, PlayCommand and\n"
    "the StorageRoot located on the way (--json: one object with these names).\n"
    "Like a start, it creates the settings key when it is missing and, when a\n"
    "storage card is chosen, records its path as SD_Path; nothing else is\n"
    "written.\n";

const char* BoolText(bool b) { return b ? "true" : "false"; }

void PrintText(const settings::Settings& s, const settings::StorageRoot& root) {
  std::printf(
      "LanguageOffset: %d\nFirstRun: %s\nRandomOrder: %s\nCloseOthersFirst: %s\n"
      "PlayerClass: %s\nPlayerTitle: %s\nBrowserClass: %s\nPlayCommand: %u\nStorageRoot: %s\n",
      s.LanguageOffset, BoolText(s.FirstRun), BoolText(s.RandomOrder), BoolText(s.CloseOthersFirst),
      text::PrintableUtf8(s.PlayerClass.View()).c_str(), text::PrintableUtf8(s.PlayerTitle.View()).c_str(),
      text::PrintableUtf8(s.BrowserClass.View()).c_str(), s.PlayCommand, text::PrintableFileName(root.View()).c_str());
}

void PrintJson(const settings::Settings& s, const settings::StorageRoot& root) {
  JsonWriter json;
  json.BeginObject()
      .Key("LanguageOffset").Number(s.LanguageOffset)
      .Key("FirstRun").Bool(s.FirstRun)
      .Key("RandomOrder").Bool(s.RandomOrder)
      .Key("CloseOthersFirst").Bool(s.CloseOthersFirst)
      .Key("PlayerClass").String(text::U8(s.PlayerClass.View()))
      .Key("PlayerTitle").String(text::U8(s.PlayerTitle.View()))
      .Key("BrowserClass").String(text::U8(s.BrowserClass.View()))
      .Key("PlayCommand").Number(s.PlayCommand)
      .Key("StorageRoot").String(text::U8(root.View()))
      .EndObject();
  std::printf("%s\n", json.Text().c_str());
}

}  // namespace

int RunSettings(const Args& args) {
  if (WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Args rest = args;
  const bool asJson = TakeFlag(rest, "--json");
  std::string error;
  const auto operands = TakeOperands(rest, "settings", error);
  if (!operands) return Fail(error);
  if (!operands->empty()) return Fail("unexpected argument '" + operands->front() + "' (see settings --help)");

  const platform::Environment env = platform::ProcessEnvironment();
  const settings::Registry registry(settings::RegistryFilesIn(platform::ConfigHome(env)));
  settings::Settings s;
  settings::StorageRoot root;
  settings::ReadSettings(s, root, registry, settings::FindStoragePlaces(env, platform::SystemCardSource(env)));
  asJson ? PrintJson(s, root) : PrintText(s, root);
  return 0;
}

}  // namespace korvane::inspect
