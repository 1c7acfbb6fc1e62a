#include "shell/autorun_installation.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/card_source.h"
#include "resources/text_ids.h"
#include "text/marks.h"
#include "text/unicode.h"

namespace korvane::shell {
namespace {

using namespace resources::text_id;

// The entries a message names; more are shown as "…".
constexpr std::size_t kNamesShown = 3;

// One open file descriptor, closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  bool Valid() const { return fd_ >= 0; }
  int Get() const { return fd_; }
  // Closes now; false when the close reports an error (a write that did not
  // reach the file).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Every folder and file is reached from the descriptor of its folder, so a
// name swapped for a link between two steps leads nowhere else.
Fd OpenFolder(int at, const char* name, int extraFlags) {
  return Fd(::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | extraFlags));
}

// The folders are synced through the descriptors already open, not opened
// again by path, for the same reason.
bool Sync(const Fd& folder) { return ::fsync(folder.Get()) == 0; }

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
  // The copy shares the reading position of `folder`: an earlier listing
  // left it at the end.
  ::rewinddir(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::string InAutorunFolder(const std::string& name) { return std::string(kAutorunFolderName) + "/" + name; }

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
// a file nor a link there is replaced or followed). False when a regular
// file could not be copied whole onto the card; a failed copy leaves
// nothing behind. Entries of `source` that are no regular file are skipped.
bool CopyFileOnce(const Fd& source, const Fd& target, const std::string& name) {
  struct stat st {};
  if (::fstatat(source.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISREG(st.st_mode)) return true;
  const Fd from(::openat(source.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!from.Valid() || ::fstat(from.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  Fd to(::openat(target.Get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777));
  if (!to.Valid()) return errno == EEXIST;
  // A FAT card reports a full card or a write error at fsync or close.
  if (CopyBytes(from.Get(), to.Get()) && ::fsync(to.Get()) == 0 && to.Close()) return true;
  to.Close();
  ::unlinkat(target.Get(), name.c_str(), 0);
  return false;
}

// The error box for `change`: `undoneText` naming the first undone entries,
// or 60039 when everything was done but not synced.
void TellUndone(ui::Ui& ui, resources::Texts& texts, std::uint32_t undoneText, const AutorunChange& change) {
  if (change.Done()) return;
  std::u16string names;
  for (std::size_t i = 0; i < change.undone.size() && i < kNamesShown; ++i) {
    if (i > 0) names += u", ";
    names += text::U16(change.undone[i]);
  }
  if (change.undone.size() > kNamesShown) names += u", …";
  const std::u16string message = text::FillMarks(texts.Text(change.undone.empty() ? kNotSynced : undoneText), {names});
  ui.MessageBox(message, texts.ShortText(kErrorCaption), ui::MessageIcon::Error, ui::MessageButtons::Ok);
}

}  // namespace

AutorunChange InstallAutorunFiles(const std::string& card, const std::string& source) {
  AutorunChange change;
  const Fd cardFolder(::open(card.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!cardFolder.Valid()) {
    change.undone = {kAutorunFolderName};
    return change;
  }
  ::mkdirat(cardFolder.Get(), kAutorunFolderName, 0755);  // an existing folder is kept
  const Fd target = OpenFolder(cardFolder.Get(), kAutorunFolderName, O_NOFOLLOW);
  if (!target.Valid()) {
    change.undone = {kAutorunFolderName};
    return change;
  }
  if (!source.empty()) {
    const Fd from = OpenFolder(AT_FDCWD, source.c_str(), 0);
    if (from.Valid())
      for (const std::string& name : EntryNames(from))
        if (!CopyFileOnce(from, target, name)) change.undone.push_back(InAutorunFolder(name));
  }
  // The files were synced as they were copied; the folder that names them
  // and the root that names the folder follow.
  change.synced = Sync(target) && Sync(cardFolder);
  return change;
}

AutorunChange RemoveAutorunFiles(const std::string& card) {
  AutorunChange change;
  const Fd cardFolder(::open(card.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!cardFolder.Valid()) {
    change.undone = {kAutorunFolderName};
    return change;
  }
  const Fd folder = OpenFolder(cardFolder.Get(), kAutorunFolderName, O_NOFOLLOW);
  if (!folder.Valid()) {
    // No folder is nothing to take off; a link or a file stays as it is.
    if (errno != ENOENT) change.undone = {kAutorunFolderName};
    return change;
  }
  bool removedAny = false;
  for (const std::string& name : EntryNames(folder)) {
    struct stat st {};
    if (::fstatat(folder.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        ::unlinkat(folder.Get(), name.c_str(), 0) == 0)
      removedAny = true;
  }
  if (removedAny) change.synced = Sync(folder);
  // Removes the folder only when empty; a link put in its place is not a
  // folder and stays.
  if (::unlinkat(cardFolder.Get(), kAutorunFolderName, AT_REMOVEDIR) == 0) {
    change.synced = Sync(cardFolder) && change.synced;
    return change;
  }
  // What keeps the folder is listed as it is now: a file that could not be
  // deleted, what was never to be deleted, and whatever the file system put
  // in the place of a deleted file.
  for (const std::string& name : EntryNames(folder)) change.undone.push_back(InAutorunFolder(name));
  if (change.undone.empty()) change.undone = {kAutorunFolderName};
  return change;
}

bool RunAutorunCommand(ui::Ui& ui, session::App& app, const std::string& source) {
  const std::vector<std::string> cards = platform::ListCards(app.cards);
  if (cards.empty()) {
    ui.Beep();
    return false;
  }
  const int answer =
      ui.MessageBox(app.texts.Text(kInstallAutorun), u"Korvane", ui::MessageIcon::Question, ui::MessageButtons::YesNo);
  if (answer == ui::IdYes)
    TellUndone(ui, app.texts, kNotAllInstalled, InstallAutorunFiles(cards.front(), source));
  else
    TellUndone(ui, app.texts, kNotAllRemoved, RemoveAutorunFiles(cards.front()));
  return true;
}

}  // namespace korvane::shell
