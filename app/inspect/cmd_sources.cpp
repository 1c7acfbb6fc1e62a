// korvane-inspect sources ROOT [--json]: the places that hold music, as the
// album generation dialog offers them.
#include <cstdio>
#include <string>

#include "app/inspect/commands.h"
#include "app/inspect/json.h"
#include "playlists/generation.h"
#include "text/printable.h"
#include "text/unicode.h"

namespace korvane::inspect {
namespace {

constexpr const char* kUsage =
    "usage: korvane-inspect sources ROOT [--json]\n"
    "\n"
    "Lists the music sources of the storage root ROOT in the order the album\n"
    "generation dialog offers them: first the root itself, named by its last\n"
    "path component, when it holds MP3 or WMA files; then every plain folder\n"
    "directly under it (not hidden, not read-only, not a link) holding MP3 or\n"
    "WMA files of its own. Plain text gives one line per source, \"root: TEXT\"\n"
    "or \"folder: TEXT\", the text spelled as the file system spells it, so it\n"
    "can be given to generate as SOURCE; --json an array of objects with Text\n"
    "and IsRoot. Writes nothing. Exit 1 when ROOT is not a folder.\n";

}  // namespace

// The options go first, then the operands are counted, and only then is ROOT looked at, so a
// malformed command line is reported before any complaint about the folder.
int RunSources(const Args& args) {
  if (WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Args rest = args;
  const bool asJson = TakeFlag(rest, "--json");
  std::string error;
  const auto operands = TakeOperands(rest, "sources", error);
  if (!operands) return Fail(error);
  // From here rest holds operands alone, the "--" already dropped, so rest[0] is ROOT even when
  // its name starts with "-".
  rest = *operands;
  if (rest.empty()) return Fail("missing ROOT (see sources --help)");
  if (rest.size() > 1) return Fail("unexpected argument '" + rest[1] + "'");
  const auto root = StorageRootOf(rest[0], error);
  if (!root) return Fail(error);

  // Both outputs below walk this list front to back and keep its order.
  const auto sources = playlists::ListMusicSources(*root);
  // The writer puts the commas between the objects itself. One root source named Music gives
  // [{"Text":"Music","IsRoot":true}], and an empty list gives [], where the plain form prints
  // nothing; the status is 0 in both cases.
  if (asJson) {
    JsonWriter json;
    json.BeginArray();
    for (const auto& s : sources)
      json.BeginObject().Key("Text").String(text::U8(s.text)).Key("IsRoot").Bool(s.isRoot).EndObject();
    std::printf("%s\n", json.EndArray().Text().c_str());
    return 0;
  }
  for (const auto& s : sources)
    std::printf("%s: %s\n", s.isRoot ? "root" : "folder", text::PrintableFileName(s.text).c_str());
  return 0;
}

}  // namespace korvane::inspect
