// korvane-inspect: a command-line window into the core, for scripts and for
// people checking their files. Output formats are a stable interface.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/inspect/commands.h"
#include "shell/texts.h"

namespace korvane::inspect {

int Fail(const std::string& message) {
  std::fprintf(stderr, "korvane-inspect: %s\n", message.c_str());
  return 1;
}

bool WantsHelp(const Args& args) {
  for (const auto& a : args)
    if (a == "--help" || a == "-h") return true;
  return false;
}

bool TakeFlag(Args& args, const char* flag) {
  const auto before = args.size();
  std::erase(args, flag);
  return args.size() != before;
}

std::optional<Language> TakeLanguage(Args& args, std::string& error) {
  static constexpr Language kLanguages[] = {{"fr", shell::FrenchOffset}, {"en", shell::EnglishOffset}};
  Language chosen = kLanguages[1];
  auto at = args.begin();
  while ((at = std::find(at, args.end(), "--lang")) != args.end()) {
    if (at + 1 == args.end()) {
      error = "--lang needs fr or en";
      return std::nullopt;
    }
    const auto known = std::find_if(std::begin(kLanguages), std::end(kLanguages),
                                    [&](const Language& l) { return l.name == at[1]; });
    if (known == std::end(kLanguages)) {
      error = "unknown language '" + at[1] + "' (fr or en)";
      return std::nullopt;
    }
    chosen = *known;
    at = args.erase(at, at + 2);
  }
  return chosen;
}

namespace {

struct Command {
  std::string_view name;
  std::string_view summary;
  int (*run)(const Args&);
};

constexpr Command kCommands[] = {
    {"playlist", "playlist FILE [--json]      read one playlist as album loading does", RunPlaylist},
    {"write-playlist", "write-playlist OUT < JSON    write a playlist through the writer", RunWritePlaylist},
    {"text", "text N [--lang fr|en]        show resource text N", RunText},
    {"settings", "settings [--json]            show the settings read at start", RunSettings},
    {"root", "root [--json]                show the storage root chosen", RunRoot},
    {"audio", "audio FILE... [OPTIONS]      inspect MP3 and WMA files as Korvane does", RunAudio},
    {"catalogue", "catalogue ROOT [OPTIONS]     load every album of a storage root, or its tree", RunCatalogue},
    {"random", "random ROOT [OPTIONS]        write a random \"My Selection\" as the dialog does", RunRandom},
    {"sources", "sources ROOT [--json]        list the music sources album generation offers", RunSources},
    {"generate", "generate ROOT SOURCE NAME    generate an album from a music source", RunGenerate},
};

void PrintUsage(std::FILE* out) {
  std::fputs("usage: korvane-inspect COMMAND [ARGS]\n\ncommands:\n", out);
  for (const auto& c : kCommands) std::fprintf(out, "  %.*s\n", static_cast<int>(c.summary.size()), c.summary.data());
  std::fputs("\nEvery command takes --help.\n", out);
}

}  // namespace
}  // namespace korvane::inspect

int main(int argc, char** argv) {
  using namespace korvane::inspect;
  if (argc < 2) {
    PrintUsage(stderr);
    return 1;
  }
  const std::string_view name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return 0;
  }
  const Args rest(argv + 2, argv + argc);
  for (const auto& c : kCommands)
    if (c.name == name) return c.run(rest);
  PrintUsage(stderr);
  return Fail("unknown command '" + std::string(name) + "'");
}
