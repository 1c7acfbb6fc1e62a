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
  std::string_view synopsis;  // the arguments after the name
  std::string_view summary;
  int (*run)(const Args&);
};

constexpr Command kCommands[] = {
    {"playlist", "FILE [--json]", "read one playlist as album loading does", RunPlaylist},
    {"write-playlist", "OUT < JSON", "write a playlist from a JSON album through the writer", RunWritePlaylist},
    {"text", "N [--lang fr|en]", "show resource text N", RunText},
    {"settings", "[--json]", "show the settings read at start", RunSettings},
    {"root", "[--json]", "show the storage root chosen", RunRoot},
    {"audio", "FILE... [--fast|--precise|--estimate] [--lang fr|en] [--json]",
     "inspect MP3 and WMA files as Korvane does", RunAudio},
    {"catalogue", "ROOT [--lang fr|en] [--json] [--tree]", "load every album of a storage root, or its tree",
     RunCatalogue},
    {"random", "ROOT (--count N | --minutes M) [--album NAME] [--seed S] [--lang fr|en]",
     "write a random \"My Selection\" as the dialog does", RunRandom},
    {"sources", "ROOT [--json]", "list the music sources album generation offers", RunSources},
    {"generate", "ROOT SOURCE NAME [--precise] [--lang fr|en]", "generate an album from a music source",
     RunGenerate},
};

void PrintUsage(std::FILE* out) {
  std::fputs(
      "usage: korvane-inspect COMMAND [ARGS]\n"
      "       korvane-inspect -h | --help | help\n"
      "\n"
      "A command-line window into Korvane's core: files read, written and\n"
      "inspected exactly as Korvane does. Commands:\n",
      out);
  for (const auto& c : kCommands)
    std::fprintf(out, "  %.*s %.*s\n      %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                 static_cast<int>(c.synopsis.size()), c.synopsis.data(), static_cast<int>(c.summary.size()),
                 c.summary.data());
  std::fputs(
      "\n"
      "COMMAND --help (or -h) tells the whole of a command: what it prints and\n"
      "its exit status. The settings and the storage root come from\n"
      "XDG_CONFIG_HOME, KORVANE_CARDS and HOME as for Korvane. Exit 1 on a usage\n"
      "error or an unknown command. See korvane-inspect(1).\n",
      out);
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
