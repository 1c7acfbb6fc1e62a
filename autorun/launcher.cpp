/*
 * Decides whether a command line leads to starting the installed program. RunLauncher parses the
 * line; for "install" it takes the first shortcut by name, reads the path in it and compares that
 * file with the installed program. The file system is read here directly, while starting, sounding
 * and showing errors go through the callbacks in LauncherActions. No state is kept between calls.
 */
#include "launcher.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "autorun_texts.h"
#include "shortcut.h"

namespace korvane::autorun {
namespace {

// Only ASCII letters change, whatever the locale; the bytes of a multi-byte UTF-8 character stay
// as they are.
char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

std::string Folded(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), Fold);
  return name;
}

// Folded names first, then plain bytes, so that the order is total
// (std::string compares bytes as unsigned).
bool FoldedLess(const std::string& a, const std::string& b) {
  // "a.lnk" comes before "B.lnk" although 'B' is the lower byte. "A.lnk" and "a.lnk" fold alike,
  // so their plain bytes decide and "A.lnk" comes first.
  const std::string foldedA = Folded(a), foldedB = Folded(b);
  return foldedA != foldedB ? foldedA < foldedB : a < b;
}

bool HasShortcutExtension(std::string_view name) {
  constexpr std::string_view extension = ".lnk";
  if (name.size() < extension.size()) return false;
  const std::string_view tail = name.substr(name.size() - extension.size());
  return std::equal(tail.begin(), tail.end(), extension.begin(), [](char a, char b) { return Fold(a) == b; });
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// Closes the descriptor on every way out of ReadShortcut. A copy would close it a second time.
struct FdCloser {
  int fd;
  ~FdCloser() { ::close(fd); }
};

// The command line split into its word and the folder given after it (empty
// when none); nothing when it is not one of the launcher's forms.
struct Command {
  // Both views point into the command line, which must outlive the Command.
  std::string_view word;
  std::string_view folder;
};

std::optional<Command> ParseCommandLine(std::string_view commandLine) {
  const std::size_t blank = commandLine.find(' ');
  const Command command{commandLine.substr(0, blank),
                        blank == std::string_view::npos ? std::string_view() : commandLine.substr(blank + 1)};
  if (command.word != "install" && command.word != "uninstall") return std::nullopt;
  // A blank must be followed by an absolute path: "install " and "install  /x" (two blanks) are
  // refused. Later blanks belong to the path, as in "install /a b".
  if (blank != std::string_view::npos && !command.folder.starts_with('/')) return std::nullopt;
  return command;
}

// Why "install" in `folder` starts nothing, or 0 when it starts the program.
std::uint32_t Refusal(const std::string& folder, const LauncherActions& actions) {
  const auto shortcut = FirstShortcut(folder);
  const auto target = shortcut ? ReadShortcut(*shortcut) : std::nullopt;
  // Only the first shortcut counts: when it is malformed, the next one is not tried.
  if (!target) return NoShortcut;
  if (actions.program.empty() || !IsExecutableFile(actions.program)) return NoInstalledProgram;
  if (!IsSameFile(*target, actions.program)) return NotTheInstalledProgram;
  return 0;
}

}  // namespace

std::optional<std::string> FirstShortcut(const std::string& folder) {
  if (folder.empty()) return std::nullopt;
  const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return std::nullopt;
  std::optional<std::string> first;
  // readdir gives entries in no particular order, so the whole folder is walked and the least name
  // kept.
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (HasShortcutExtension(name) && (!first || FoldedLess(name, *first))) first = name;
  }
  if (!first) return std::nullopt;
  return folder + "/" + *first;
}

std::optional<std::string> ReadShortcut(const std::string& path) {
  // No link followed, and never blocked by a FIFO that wears the name.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  const FdCloser closer{fd};
  struct stat st {};
  // The check is made on the open descriptor, so the file examined is the one read even if the
  // name is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;

  // One byte more than a shortcut may hold, so that a longer file is seen.
  std::array<char, kMaxShortcutBytes + 1> buffer{};
  std::size_t filled = 0;
  // A read may return fewer bytes than asked, so it is repeated until the file ends or the buffer
  // is full. A full buffer is 4097 bytes, which ParseShortcut refuses.
  while (filled < buffer.size()) {
    const ssize_t n = ::read(fd, buffer.data() + filled, buffer.size() - filled);
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  return ParseShortcut(std::string_view(buffer.data(), filled));
}

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  // Directories can carry execute permission too, hence the test for a regular file.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

int RunLauncher(std::string_view commandLine, const LauncherActions& actions) {
  const auto command = ParseCommandLine(commandLine);
  if (!command) {
    actions.showError(FindLauncherText(ErrorCaption), FindLauncherText(BadCommandLine));
  } else if (command->word == "install") {
    // When the launcher's own folder is unknown too, the empty path finds no shortcut and ends as
    // NoShortcut.
    const std::string folder = command->folder.empty() ? actions.folder : std::string(command->folder);
    if (const std::uint32_t refusal = Refusal(folder, actions)) {
      actions.beep();
      actions.showError(FindLauncherText(ErrorCaption), FindLauncherText(refusal));
    } else {
      actions.start(actions.program);
    }
  }
  // "uninstall" reaches this point without any action called.
  return 0;
}

}  // namespace korvane::autorun
