// The card's autorun launcher: run by the desktop from the card's autorun
// folder, it starts the program of the first shortcut beside it.
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher.h"

extern char** environ;

namespace {

using korvane::autorun::LauncherActions;

constexpr const char* kUsage =
    "usage: autorun install | uninstall\n"
    "\n"
    "Korvane's card launcher, kept in the folder 2577 of a storage card beside\n"
    "the shortcut Korvane.lnk, for the desktop to run when the card arrives.\n"
    "\n"
    "  install     start the program of the first *.lnk shortcut of the\n"
    "              launcher's own folder (names in alphabetical order, letters\n"
    "              in any case), without arguments; beep when there is none,\n"
    "              it is malformed or it names no executable file. Started in\n"
    "              a terminal, wait until that program ends.\n"
    "  uninstall   do nothing\n"
    "\n"
    "The two words are compared exactly. Any other command line, --help too,\n"
    "gets \"Autorun Error: Commande incorrecte\" on standard error. The exit\n"
    "code is 0 in every case.\n";

std::string OwnFolder() {
  std::array<char, 4096> path{};
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return {};
  const std::string program(path.data(), static_cast<std::size_t>(n));
  const auto slash = program.rfind('/');
  return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

// Started by the desktop, the launcher ends at once and the program lives
// on without it. Started in a terminal, it waits for the program to end:
// otherwise the shell of the terminal would take the terminal back while
// the program still reads its keys.
void Start(const std::string& program) {
  std::string name = program;
  char* argv[] = {name.data(), nullptr};
  pid_t child = 0;
  if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) return;
  if (::isatty(STDIN_FILENO)) ::waitpid(child, nullptr, 0);
}

// The bell character is the terminal's default sound; without a terminal
// there is nothing to sound.
void Beep() {
  if (::isatty(STDERR_FILENO)) std::fputs("\a", stderr);
}

// The launcher has no window: the message goes to standard error, which is
// the terminal when there is one and the desktop's log otherwise.
void ShowError(std::string_view caption, std::string_view text) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(), static_cast<int>(text.size()),
               text.data());
}

}  // namespace

int main(int argc, char** argv) {
  // Asked by hand, the launcher says what it does; the command line still
  // counts as a wrong one, as every one but the two words does.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    std::fputs(kUsage, stdout);
  // The handset hands over one command line: the arguments joined by blanks,
  // so that "install extra" is not "install".
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  const LauncherActions actions{OwnFolder(), Start, Beep, ShowError};
  return korvane::autorun::RunLauncher(commandLine, actions);
}
