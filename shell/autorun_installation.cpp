#include "shell/autorun_installation.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/card_source.h"

namespace korvane::shell {
namespace {

// One open file descriptor, closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  bool Valid() const { return fd_ >= 0; }
  int Get() const { return fd_; }

 private:
  int fd_;
};

// Every folder and file is reached from the descriptor of its folder, so a
// name swapped for a link between two steps leads nowhere else.
Fd OpenFolder(int at, const char* name, int extraFlags) {
  return Fd(::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | extraFlags));
}

// The names of the entries of folder `folder` ("." and ".." left out), sorted.
std::vector<std::string> EntryNames(const Fd& folder) {
  std::vector<std::string> names;
  const int copy = ::dup(folder.Get());
  if (copy < 0) return names;
  DIR* dir = ::fdopendir(copy);
  if (!dir) {
    ::close(copy);
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

bool CopyBytes(int from, int to) {
  std::array<char, 65536> buffer{};
  for (;;) {
    const ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n == 0) return true;
    if (n < 0) return false;
    for (ssize_t written = 0; written < n;) {
      const ssize_t w = ::write(to, buffer.data() + written, static_cast<std::size_t>(n - written));
      if (w <= 0) return false;
      written += w;
    }
  }
}

// Copies regular file `name` of `source` into `target` with its permission
// bits, unless `target` already has an entry of that name (O_EXCL: neither
// a file nor a link there is replaced or followed). A failed copy leaves
// nothing behind.
void CopyFileOnce(const Fd& source, const Fd& target, const std::string& name) {
  const Fd from(::openat(source.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  if (!from.Valid() || ::fstat(from.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const Fd to(
      ::openat(target.Get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777));
  if (!to.Valid()) return;
  if (!CopyBytes(from.Get(), to.Get())) ::unlinkat(target.Get(), name.c_str(), 0);
}

}  // namespace

bool InstallAutorunFiles(const std::string& card, const std::string& source) {
  const Fd cardFolder(::open(card.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!cardFolder.Valid()) return false;
  ::mkdirat(cardFolder.Get(), kAutorunFolderName, 0755);  // an existing folder is kept
  const Fd target = OpenFolder(cardFolder.Get(), kAutorunFolderName, O_NOFOLLOW);
  if (!target.Valid()) return false;
  if (source.empty()) return true;
  const Fd from = OpenFolder(AT_FDCWD, source.c_str(), 0);
  if (!from.Valid()) return true;
  for (const std::string& name : EntryNames(from)) CopyFileOnce(from, target, name);
  return true;
}

void RemoveAutorunFiles(const std::string& card) {
  const Fd cardFolder(::open(card.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!cardFolder.Valid()) return;
  const Fd folder = OpenFolder(cardFolder.Get(), kAutorunFolderName, O_NOFOLLOW);
  if (!folder.Valid()) return;
  for (const std::string& name : EntryNames(folder)) {
    struct stat st {};
    if (::fstatat(folder.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      ::unlinkat(folder.Get(), name.c_str(), 0);
  }
  // Removes the folder only when empty; a link put in its place is not a
  // folder and stays.
  ::unlinkat(cardFolder.Get(), kAutorunFolderName, AT_REMOVEDIR);
}

bool RunAutorunCommand(ui::Ui& ui, App& app, const std::string& source) {
  const std::vector<std::string> cards = platform::ListCards(app.cards);
  if (cards.empty()) {
    ui.Beep();
    return false;
  }
  const int answer =
      ui.MessageBox(app.texts.Text(60007), u"Korvane", ui::MessageIcon::Question, ui::MessageButtons::YesNo);
  if (answer == ui::IdYes)
    InstallAutorunFiles(cards.front(), source);
  else
    RemoveAutorunFiles(cards.front());
  return true;
}

}  // namespace korvane::shell
