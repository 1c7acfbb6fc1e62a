// korvane-inspect root [--json]: the storage root a start or a refresh would
// choose.
#include <cstdio>
#include <string>

#include "app/inspect/commands.h"
#include "app/inspect/json.h"
#include "platform/card_source.h"
#include "platform/user_dirs.h"
#include "settings/storage_root.h"
#include "text/printable.h"
#include "text/unicode.h"

namespace korvane::inspect {
namespace {

// Reports which folder would serve as the storage root and whether it is a card or a fallback. The
// process environment is read once and used both for the card source and for the search of
// candidate places, from which the root is then chosen. The command takes no operands and prints
// the same two values as text or as JSON.
constexpr const char* kUsage =
    "usage: korvane-inspect root [--json]\n"
    "\n"
    "Locates the storage root as Korvane does and prints StorageRoot and Result:\n"
    "1 when a storage card was chosen (the folders of KORVANE_CARDS when it is\n"
    "set, else the removable volumes mounted under /media or /run/media), 0 for\n"
    "a fallback (the documents or the music folder); --json gives one object\n"
    "with these names. Writes nothing.\n";

}  // namespace

int RunRoot(const Args& args) {
  if (WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Args rest = args;
  const bool asJson = TakeFlag(rest, "--json");
  std::string error;
  const auto operands = TakeOperands(rest, "root", error);
  if (!operands) return Fail(error);
  // The leftover operands are only tested for being there, and the first one is named in the
  // message.
  if (!operands->empty()) return Fail("unexpected argument '" + operands->front() + "' (see root --help)");

  const platform::Environment env = platform::ProcessEnvironment();
  settings::StorageRoot root;
  const auto places = settings::FindStoragePlaces(env, platform::SystemCardSource(env));
  // Fills root and returns the kind of choice, so root must not be read before this call.
  const int result = settings::LocateStorageRoot(places, root);
  if (asJson) {
    JsonWriter json;
    json.BeginObject().Key("StorageRoot").String(text::U8(root.View())).Key("Result").Number(result).EndObject();
    std::printf("%s\n", json.Text().c_str());
  } else {
    std::printf("StorageRoot: %s\nResult: %d\n", text::PrintableFileName(root.View()).c_str(), result);
  }
  // A fallback, Result 0, is a valid answer too, so the exit code is 0 for both and a script has
  // to read Result.
  return 0;
}

}  // namespace korvane::inspect
