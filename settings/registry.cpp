#include "settings/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/replacing_file.h"
#include "platform/small_file.h"
#include "text/unicode.h"

namespace korvane::settings {
namespace {

namespace fs = std::filesystem;
using platform::SmallFile;
using platform::UniqueFd;

// Far above any settings file; a larger file is not one of ours.
constexpr std::size_t kFileLimit = 4 * 1024 * 1024;
// A process that holds the lock this long is stuck; the write is given up
// rather than hanging the program.
constexpr auto kLockPause = std::chrono::milliseconds(10);
constexpr int kLockAttempts = 200;

// The UTF-8 of a name or key path that one line can hold and that reads back
// as the same UTF-16.
std::optional<std::string> Storable(std::u16string_view s) {
  for (char16_t u : s)
    if (u < 0x20) return std::nullopt;
  std::string utf8 = text::U8(s);
  if (text::U16(utf8) != s) return std::nullopt;
  return utf8;
}

std::optional<std::string> KeyPath(Hive hive, std::u16string_view path) {
  auto stored = Storable(path);
  if (!stored) return std::nullopt;
  const std::string root = hive == Hive::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
  return stored->empty() ? root : root + "\\" + *stored;
}

// The file's text; an empty one when it is missing, nothing when it cannot
// be used.
std::optional<RegistryText> Load(const fs::path& file) {
  if (!file.is_absolute()) return std::nullopt;
  SmallFile read = platform::ReadSmallFile(file, kFileLimit);
  switch (read.status) {
    case SmallFile::Status::Missing:
      return RegistryText::Parse({});
    case SmallFile::Status::Unreadable:
      return std::nullopt;
    case SmallFile::Status::Read:
      break;
  }
  return RegistryText::Parse(std::move(read.bytes));
}

bool MakeFolders(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  const fs::path parent = folder.parent_path();
  if (parent != folder && !MakeFolders(parent)) return false;
  return ::mkdir(folder.c_str(), 0700) == 0 || (errno == EEXIST && fs::is_directory(folder, ec));
}

// The file a write replaces: `file` itself, or, when it is a symbolic link
// (a settings folder kept with the user's dotfiles), the file its links end
// at, so that the links stay links. Only a regular file of the user's own is
// written through a link: nothing for one that names nothing or loops, ends
// at something else, or at another user's file.
std::optional<fs::path> WriteTarget(const fs::path& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) return errno == ENOENT ? std::optional(file) : std::nullopt;
  if (!S_ISLNK(st.st_mode)) return file;
  std::error_code ec;
  fs::path target = fs::canonical(file, ec);
  if (ec || ::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return std::nullopt;
  return target;
}

// The lock is never followed through a link and must be a plain file: what
// stands in its place makes the write fail rather than create a file
// elsewhere or lock something that is not ours.
UniqueFd Lock(const fs::path& lockFile) {
  UniqueFd fd(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600));
  struct stat st {};
  if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) return fd;
    if (errno != EWOULDBLOCK && errno != EINTR) return {};
    std::this_thread::sleep_for(kLockPause);
  }
  return {};
}

// Applies `edit` to the file as it is now, under the lock, and puts the
// result in its place. The new text, or nothing when the file cannot be
// used or written. The lock sits beside the path the program names, in its
// own folder, even when that path links to a file elsewhere; the file read
// and replaced is the link's target. No write changes a link, so the target
// is found before the lock and a refused write creates nothing.
std::optional<RegistryText> Update(const fs::path& file, const std::function<void(RegistryText&)>& edit) {
  if (!file.is_absolute()) return std::nullopt;
  const auto target = WriteTarget(file);
  if (!target || !MakeFolders(file.parent_path())) return std::nullopt;
  const UniqueFd lock = Lock(file.string() + ".lock");
  if (!lock.Valid()) return std::nullopt;
  auto text = Load(*target);
  if (!text) return std::nullopt;
  const std::string before = text->Bytes();
  edit(*text);
  if (text->Bytes() == before) return text;
  // Never write what could not be read back.
  const std::string bytes = text->FileBytes();
  if (bytes.size() > kFileLimit) return std::nullopt;
  platform::ReplacingFile out;
  if (!out.Open(target->string()) || !out.Write(bytes) || !out.Commit()) return std::nullopt;
  return text;
}

}  // namespace

RegistryFiles RegistryFilesIn(const std::string& configHome) {
  const fs::path home(configHome);
  if (!home.is_absolute()) return {};
  return {home / "korvane" / "registry.reg", home / "korvane" / "machine.reg"};
}

RegistryKey::RegistryKey(fs::path file, std::string keyPath, RegistryText snapshot)
    : file_(std::move(file)), keyPath_(std::move(keyPath)), snapshot_(std::move(snapshot)) {}

std::optional<RegistryValue> RegistryKey::Query(std::u16string_view name, std::size_t room) const {
  const auto stored = Storable(name);
  if (!stored) return std::nullopt;
  auto value = snapshot_.Find(keyPath_, *stored);
  if (!value || value->data.size() > room) return std::nullopt;
  return value;
}

bool RegistryKey::Set(std::u16string_view name, std::uint32_t type, std::span<const std::uint8_t> data) {
  const auto stored = Storable(name);
  if (!stored) return false;
  const RegistryValue value{type, {data.begin(), data.end()}};
  auto text = Update(file_, [&](RegistryText& t) { t.SetValue(keyPath_, *stored, value); });
  if (!text) return false;
  snapshot_ = std::move(*text);
  return true;
}

const fs::path& Registry::FileOf(Hive hive) const {
  return hive == Hive::CurrentUser ? files_.currentUser : files_.localMachine;
}

std::optional<RegistryKey> Registry::CreateKey(Hive hive, std::u16string_view path) const {
  const auto keyPath = KeyPath(hive, path);
  if (!keyPath) return std::nullopt;
  const fs::path& file = FileOf(hive);
  auto text = Load(file);
  if (text && !text->HasKey(*keyPath)) text = Update(file, [&](RegistryText& t) { t.AddKey(*keyPath); });
  if (!text) return std::nullopt;
  return RegistryKey(file, *keyPath, std::move(*text));
}

std::optional<RegistryKey> Registry::OpenKey(Hive hive, std::u16string_view path) const {
  const auto keyPath = KeyPath(hive, path);
  if (!keyPath) return std::nullopt;
  const fs::path& file = FileOf(hive);
  auto text = Load(file);
  if (!text || !text->HasKey(*keyPath)) return std::nullopt;
  return RegistryKey(file, *keyPath, std::move(*text));
}

}  // namespace korvane::settings
