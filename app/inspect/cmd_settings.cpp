// korvane-inspect settings [--json]: the settings as a start reads them.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>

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

// Words refilled into lines of at most 74 characters.
std::string Wrapped(const std::string& words) {
  // A line of exactly kWidth characters still fits: 70 characters, a space and a 3-letter word
  // make 74 and stay, while a 4-letter word makes 75 and starts a new line. The newline is not
  // counted.
  constexpr std::size_t kWidth = 74;
  std::string text, line;
  std::size_t start = 0;
  while (start < words.size()) {
    // After the last word find gives npos, which min turns into the end of the text.
    const std::size_t end = std::min(words.find(' ', start), words.size());
    const std::string word = words.substr(start, end - start);
    // The test for an empty line keeps a word longer than the width from putting a blank line
    // before itself; such a word stands whole on its own line.
    if (!line.empty() && line.size() + 1 + word.size() > kWidth) {
      text += line + '\n';
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  // The loop writes a line out only when the next word overflows it, so the last one is still
  // pending here.
  return text + line + '\n';
}

// The names come from the same table that both printers walk, so a field added there appears in
// the help and in both outputs.
std::string Usage() {
  std::string names;
  for (const auto& field : settings::kSettingFields) names += (names.empty() ? "" : ", ") + std::string(field.name);
  return "usage: korvane-inspect settings [--json]\n\n" +
         Wrapped(
             "Reads the settings from $XDG_CONFIG_HOME/korvane/registry.reg exactly as Korvane does at start "
             "and prints " +
             names +
             " and the StorageRoot located on the way (--json: one object with these names). Like a start, it "
             "creates the settings key when it is missing and, when a storage card is chosen, records its path "
             "as SD_Path; nothing else is written.");
}

// A field's value as the text shows it and as the JSON holds it.
struct Shown {
  std::string text;
  std::function<void(JsonWriter&)> json;
};

// The member is a variant of pointers to members, and visit compiles the lambda once for each
// pointer type. The type of the field, not its name, thus decides how it is shown, and whatever is
// neither bool nor integer must offer View().
Shown Show(const settings::Settings& s, const settings::SettingField::Member& member) {
  return std::visit(
      [&](auto pointer) -> Shown {
        const auto& value = s.*pointer;
        using Value = std::remove_cvref_t<decltype(value)>;
        // Tested before the integers because is_integral is true for bool as well, which would
        // then show as 1 or 0. The callbacks capture copies, so they do not depend on s after the
        // return.
        if constexpr (std::is_same_v<Value, bool>)
          return {value ? "true" : "false", [value](JsonWriter& json) { json.Bool(value); }};
        else if constexpr (std::is_integral_v<Value>)
          return {std::to_string(value), [value](JsonWriter& json) { json.Number(value); }};
        else
          return {text::PrintableUtf8(value.View()),
                  [utf8 = text::U8(value.View())](JsonWriter& json) { json.String(utf8); }};
      },
      member);
}

void PrintText(const settings::Settings& s, const settings::StorageRoot& root) {
  for (const auto& field : settings::kSettingFields)
    std::printf("%s: %s\n", std::string(field.name).c_str(), Show(s, field.member).text.c_str());
  std::printf("StorageRoot: %s\n", text::PrintableFileName(root.View()).c_str());
}

void PrintJson(const settings::Settings& s, const settings::StorageRoot& root) {
  JsonWriter json;
  json.BeginObject();
  // Key returns the writer itself, so the name and its colon are already written when the callback
  // adds the value.
  for (const auto& field : settings::kSettingFields) Show(s, field.member).json(json.Key(field.name));
  json.Key("StorageRoot").String(text::U8(root.View())).EndObject();
  std::printf("%s\n", json.Text().c_str());
}

}  // namespace

// The help text and the errors about arguments return before any setting is read, so those runs
// never reach the steps that may write to the registry.
int RunSettings(const Args& args) {
  if (WantsHelp(args)) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  Args rest = args;
  // Taken out first, since TakeOperands refuses whatever word before "--" still starts with "-".
  const bool asJson = TakeFlag(rest, "--json");
  std::string error;
  const auto operands = TakeOperands(rest, "settings", error);
  if (!operands) return Fail(error);
  if (!operands->empty()) return Fail("unexpected argument '" + operands->front() + "' (see settings --help)");

  const platform::Environment env = platform::ProcessEnvironment();
  const settings::Registry registry(settings::RegistryFilesIn(platform::ConfigHome(env)));
  settings::Settings s;
  settings::StorageRoot root;
  // Fills both s and root, so it must run before either printer.
  settings::ReadSettings(s, root, registry, settings::FindStoragePlaces(env, platform::SystemCardSource(env)));
  asJson ? PrintJson(s, root) : PrintText(s, root);
  return 0;
}

}  // namespace korvane::inspect
