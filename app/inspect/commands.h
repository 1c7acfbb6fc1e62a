// The sub-commands of korvane-inspect. Each takes the words after its name,
// prints its result on stdout and returns the exit status; errors go to
// stderr with status 1. Each handles --help itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Prints "korvane-inspect: <message>" on stderr and returns 1.
int Fail(const std::string& message);

// `utf8` (or file-name bytes) with every control character as "?": texts
// and names come from the card, and an escape sequence in a title must not
// reach the terminal that shows the plain-text output. JSON escapes them.
std::string Printable(std::string_view utf8);
// A text of the card (a name, a title) and a path on it, each as Printable
// shows it: the text in UTF-8, the path as its file-name bytes.
std::string PrintableText(std::u16string_view text);
std::string PrintableFileName(std::u16string_view path);

// True when `args` holds "--help" or "-h".
bool WantsHelp(const Args& args);

// Removes every `flag` from `args`; true when there was one.
bool TakeFlag(Args& args, const char* flag);

// A language of the resource texts as --lang names it.
struct Language {
  std::string_view name;  // "fr" or "en"
  std::int32_t offset;    // the texts' LanguageOffset
};

// The storage root as the program keeps one: absolute, without "." parts or
// a trailing "/", and never "/" itself; nothing, with the message for Fail
// in `error`, when `given` is not such a folder.
std::optional<std::u16string> StorageRootOf(const std::string& given, std::string& error);

// Removes every "--lang fr|en" from `args`; the last one counts, English
// when there is none. A missing or unknown name gives nothing and the
// message for Fail in `error`.
std::optional<Language> TakeLanguage(Args& args, std::string& error);

}  // namespace korvane::inspect
