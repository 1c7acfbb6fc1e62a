// The card's autorun launcher: run by the card's insertion hook from where
// Korvane is installed, with the card's autorun folder; it starts the
// installed korvane when that folder's first shortcut names it.
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "launcher.h"

extern char** environ;

namespace {

using korvane::autorun::LauncherActions;

constexpr const char* kUsage =
    "usage: autorun install | uninstall\n"
    "       autorun install CARD_FOLDER | uninstall CARD_FOLDER\n"
    "\n"
    "Korvane's card launcher. Installed beside Korvane in share/korvane/2577,\n"
    "it is what the card's insertion hook runs, given the card's folder 2577\n"
    "(for instance: autorun install /media/$USER/MUSIC/2577). SD AutoRun puts\n"
    "a copy of it on the card with the shortcut Korvane.lnk.\n"
    "\n"
    "  install     open the first *.lnk shortcut of CARD_FOLDER, or without it\n"
    "              of the launcher's own folder (names in alphabetical order,\n"
    "              letters in any case), and start korvane, without arguments,\n"
    "              when the shortcut names the korvane installed beside this\n"
    "              launcher (bin/korvane of the same installation; the same\n"
    "              file, whatever path or link names it). Otherwise beep and\n"
    "              say why on standard error: nothing a card holds is ever\n"
    "              run. Started in a terminal, wait until korvane ends.\n"
    "  uninstall   do nothing\n"
    "\n"
    "The two words are compared exactly; CARD_FOLDER, after the word, is an\n"
    "absolute path. Any other command line, --help too, gets\n"
    "\"Autorun Error: Commande incorrecte\" on standard error. The exit code\n"
    "is 0 in every case.\n";

std::string OwnFolder() {
  std::array<char, 4096> path{};
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return {};
  const std::string program(path.data(), static_cast<std::size_t>(n));
  const auto slash = program.rfind('/');
  return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

// The korvane of the launcher's installation, found from the launcher's own
// folder as the installation lays them out (so that a tree installed under
// DESTDIR or moved as a whole still finds its own), with every link and
// ".." resolved; empty when there is none.
std::string InstalledProgram(const std::string& ownFolder) {
  std::string path = KORVANE_PROGRAM_FROM_LAUNCHER;
  if (!path.starts_with('/')) {
    if (ownFolder.empty()) return {};
    path = ownFolder + "/" + path;
  }
  char* const resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return {};
  std::string program = resolved;
  std::free(resolved);
  return program;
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
  // counts as a wrong one, as every one but the launcher's own forms does.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) std::fputs(kUsage, stdout);
  // The handset hands over one command line: the arguments joined by blanks,
  // so that "install extra" is not "install".
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  const std::string folder = OwnFolder();
  const LauncherActions actions{folder, InstalledProgram(folder), Start, Beep, ShowError};
  return korvane::autorun::RunLauncher(commandLine, actions);
}
