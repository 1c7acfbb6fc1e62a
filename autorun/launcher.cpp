#include "launcher.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "autorun_texts.h"
#include "shortcut.h"

namespace korvane::autorun {
namespace {

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

std::string Folded(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), Fold);
  return name;
}

// Folded names first, then plain bytes, so that the order is total
// (std::string compares bytes as unsigned).
bool FoldedLess(const std::string& a, const std::string& b) {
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

struct FdCloser {
  int fd;
  ~FdCloser() { ::close(fd); }
};

}  // namespace

std::optional<std::string> FirstShortcut(const std::string& folder) {
  if (folder.empty()) return std::nullopt;
  const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return std::nullopt;
  std::optional<std::string> first;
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
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;

  // One byte more than a shortcut may hold, so that a longer file is seen.
  std::array<char, kMaxShortcutBytes + 1> buffer{};
  std::size_t filled = 0;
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
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

int RunLauncher(std::string_view commandLine, const LauncherActions& actions) {
  if (commandLine == "install") {
    const auto shortcut = FirstShortcut(actions.folder);
    const auto program = shortcut ? ReadShortcut(*shortcut) : std::nullopt;
    if (program && IsExecutableFile(*program))
      actions.start(*program);
    else
      actions.beep();
  } else if (commandLine != "uninstall") {
    actions.showError(FindLauncherText(ErrorCaption), FindLauncherText(BadCommandLine));
  }
  return 0;
}

}  // namespace korvane::autorun
