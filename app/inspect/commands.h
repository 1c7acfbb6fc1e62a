// The sub-commands of korvane-inspect. Each takes the words after its name,
// prints its result on stdout and returns the exit status; errors go to
// stderr with status 1. Each handles --help itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::resources {
class Texts;
}
namespace korvane::catalogue {
struct Catalogue;
struct Capacity;
}  // namespace korvane::catalogue

namespace korvane::inspect {

using Args = std::vector<std::string>;

int RunPlaylist(const Args& args);
int RunWritePlaylist(const Args& args);
int RunText(const Args& args);
int RunSettings(const Args& args);
int RunRoot(const Args& args);
int RunAudio(const Args& args);
int RunCatalogue(const Args& args);
int RunRandom(const Args& args);
int RunSources(const Args& args);
int RunGenerate(const Args& args);

// Prints "korvane-inspect: <message>" on stderr, each control character of
// the message as "?", and returns 1.
int Fail(const std::string& message);

// Options may come anywhere before a "--", which ends them: every word after
// it is an operand, so names starting with "-" can be given. The helpers below
// look at options only.

// True when `args` holds "--help" or "-h" as an option.
bool WantsHelp(const Args& args);

// Removes every `flag` from the options of `args`; true when there was one.
bool TakeFlag(Args& args, const char* flag);

// Removes every "FLAG VALUE" from the options of `args` into `value` (the last
// one counts); false, with the message for Fail in `error`, when FLAG ends
// the options.
bool TakeValue(Args& args, std::string_view flag, std::optional<std::string>& value, std::string& error);

// The operands of `args` once `command` has taken its options: the words left
// before "--", then all those after it. Nothing, with the message for Fail in
// `error`, when a word left before "--" starts with "-": an option `command`
// does not know.
std::optional<Args> TakeOperands(const Args& args, std::string_view command, std::string& error);

// A language of the resource texts as --lang names it.
struct Language {
  std::string_view name;  // "fr" or "en"
  std::int32_t offset;    // the texts' LanguageOffset
};

// The resource texts in `language`.
resources::Texts TextsIn(const Language& language);

// The storage root as the program keeps one: absolute, without "." parts or
// a trailing "/", and never "/" itself; nothing, with the message for Fail
// in `error`, when `given` is not such a folder.
std::optional<std::u16string> StorageRootOf(const std::string& given, std::string& error);

// The capacities MaxAlbums and MaxTracks of the settings file give the
// catalogue's tables at a start of Korvane, read without writing anything.
catalogue::Capacity CapacitiesOfSettings();

// The albums of the storage root `given` (as StorageRootOf takes it) loaded
// into `cat` as a refresh of Korvane loads them: "My Selection" and its file
// named in the language of `texts`, durations the playlists do not give
// estimated from the MP3 files. The root, or nothing with the message for
// Fail in `error` when `given` is not a storage root.
std::optional<std::u16string> LoadCard(const std::string& given, resources::Texts& texts, catalogue::Catalogue& cat,
                                       std::string& error);

// Removes every "--lang NAME" from the options of `args`; the last one
// counts, English when there is none. A missing NAME or one other than fr
// and en gives nothing and the message for Fail in `error`.
std::optional<Language> TakeLanguage(Args& args, std::string& error);

}  // namespace korvane::inspect
