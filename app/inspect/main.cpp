// korvane-inspect: a command-line window into the core, for scripts and for
// people checking their files. Output formats are a stable interface.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/inspect/commands.h"
#include "resources/texts.h"
#include "text/printable.h"

namespace korvane::inspect {

// The fixed result lets a command report and leave in one statement, return Fail(...), with status
// 1 as its exit status.
int Fail(const std::string& message) {
  // Messages quote the words given and the names found, which may hold
  // anything.
  std::fprintf(stderr, "korvane-inspect: %s\n", text::PrintableBytes(message).c_str());
  return 1;
}

namespace {

constexpr std::string_view kEndOfOptions = "--";

// Gives the end of the words when there is no "--". The iterator is valid only until the next
// erase, so callers must fetch it again after removing words.
Args::iterator OptionsEnd(Args& args) { return std::find(args.begin(), args.end(), kEndOfOptions); }

}  // namespace

bool WantsHelp(const Args& args) {
  const auto end = std::find(args.begin(), args.end(), kEndOfOptions);
  return std::any_of(args.begin(), end, [](const std::string& a) { return a == "--help" || a == "-h"; });
}

// Only the part before "--" is compacted and cut, so {"a","--json","--","--json"} becomes
// {"a","--","--json"} and the last word remains an operand.
bool TakeFlag(Args& args, const char* flag) {
  const auto end = OptionsEnd(args);
  const auto kept = std::remove(args.begin(), end, flag);
  const bool found = kept != end;
  args.erase(kept, end);
  return found;
}

bool TakeValue(Args& args, std::string_view flag, std::optional<std::string>& value, std::string& error) {
  // The end is looked up on every pass because the erase below invalidates it.
  for (auto at = args.begin(); at != OptionsEnd(args);) {
    if (*at != flag) {
      ++at;
      continue;
    }
    // A "--" does not serve as the value, so "--lang -- fr" fails. Any other word does, even one
    // that starts with "-".
    if (at + 1 == OptionsEnd(args)) {
      error = std::string(flag) + " needs a value";
      return false;
    }
    // Copied before the erase, which destroys the word. A later occurrence overwrites it, so the
    // last one counts.
    value = at[1];
    at = args.erase(at, at + 2);
  }
  return true;
}

// Each command must have removed its own options before this, because any word before "--" that
// starts with "-" is reported as unknown, a lone "-" included.
std::optional<Args> TakeOperands(const Args& args, std::string_view command, std::string& error) {
  Args operands = args;
  const auto end = OptionsEnd(operands);
  const auto option = std::find_if(operands.begin(), end, [](const std::string& w) { return w.starts_with("-"); });
  if (option != end) {
    error = "unknown option '" + *option + "' (see " + std::string(command) + " --help)";
    return std::nullopt;
  }
  // Drops only the first "--"; a second one is an ordinary operand, so {"--","-x","--"} gives
  // {"-x","--"}.
  if (end != operands.end()) operands.erase(end);
  return operands;
}

std::optional<Language> TakeLanguage(Args& args, std::string& error) {
  static constexpr Language kLanguages[] = {{"fr", resources::FrenchOffset}, {"en", resources::EnglishOffset}};
  std::optional<std::string> name;
  if (!TakeValue(args, "--lang", name, error)) {
    // Replaces the message of TakeValue with one that names the choices.
    error = "--lang needs fr or en";
    return std::nullopt;
  }
  // The default is picked by position, so English must stay the second entry of the table.
  if (!name) return kLanguages[1];
  const auto known =
      std::find_if(std::begin(kLanguages), std::end(kLanguages), [&](const Language& l) { return l.name == *name; });
  if (known == std::end(kLanguages)) {
    error = "unknown language '" + *name + "' (fr or en)";
    return std::nullopt;
  }
  return *known;
}

resources::Texts TextsIn(const Language& language) {
  resources::Texts texts;
  texts.LanguageOffset = language.offset;
  return texts;
}

namespace {

// One row serves both the help and the dispatch, so a command is listed and runnable by the same
// entry.
struct Command {
  std::string_view name;
  std::string_view synopsis;  // the arguments after the name
  std::string_view summary;
  int (*run)(const Args&);
};

// The usage text follows this order, and main compares names exactly, without abbreviations.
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
    {"random", "ROOT (--count N | --minutes M [--closest]) [--album NAME | --titles FILE] [--seed S] [--lang fr|en]",
     "write a random \"My Selection\" as the dialog does", RunRandom},
    {"sources", "ROOT [--json]", "list the music sources album generation offers", RunSources},
    {"generate", "ROOT SOURCE NAME [--precise] [--lang fr|en]", "generate an album from a music source", RunGenerate},
};

// The stream is a parameter because help that was asked for goes to stdout, while the same text
// after a mistake goes to stderr and stays out of a script's captured output.
void PrintUsage(std::FILE* out) {
  std::fputs(
      "usage: korvane-inspect COMMAND [ARGS]\n"
      "       korvane-inspect -h | --help | help\n"
      "\n"
      "A command-line window into Korvane's core: files read, written and\n"
      "inspected exactly as Korvane does. Commands:\n",
      out);
  // A string_view promises no terminating zero, so each is printed with its length as the
  // precision, which printf takes as an int.
  for (const auto& c : kCommands)
    std::fprintf(out, "  %.*s %.*s\n      %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                 static_cast<int>(c.synopsis.size()), c.synopsis.data(), static_cast<int>(c.summary.size()),
                 c.summary.data());
  std::fputs(
      "\n"
      "COMMAND --help (or -h) tells the whole of a command: what it prints and\n"
      "its exit status. Options come before a \"--\", which ends them, so names\n"
      "starting with \"-\" can follow it. Control characters in the texts and\n"
      "names printed show as \"?\" (JSON escapes them). The settings and the\n"
      "storage root come from XDG_CONFIG_HOME, KORVANE_CARDS and HOME as for\n"
      "Korvane. Exit 1 on a usage error or an unknown command. See\n"
      "korvane-inspect(1).\n",
      out);
}

}  // namespace
}  // namespace korvane::inspect

int main(int argc, char** argv) {
  using namespace korvane::inspect;
  // Must come first: argv[1] is read below, and the range from argv + 2 is valid only when there
  // are at least two words.
  if (argc < 2) {
    PrintUsage(stderr);
    return 1;
  }
  const std::string_view name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return 0;
  }
  // Holds only the words after the command name, and is empty when there are none. Whatever the
  // command returns becomes the exit status.
  const Args rest(argv + 2, argv + argc);
  for (const auto& c : kCommands)
    if (c.name == name) return c.run(rest);
  // The usage comes before the message, so the reason is the last thing on the terminal.
  PrintUsage(stderr);
  return Fail("unknown command '" + std::string(name) + "'");
}
