#include "platform/replacing_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/path_parts.h"

namespace korvane::platform {
namespace {

constexpr std::size_t kFlushAt = 64 * 1024;
constexpr int kNameAttempts = 100;

// The mode a new file gets from the process umask.
mode_t DefaultMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Creates a fresh temporary file in the folder, as mkostemp would but
// relative to the folder's descriptor; its name goes to `name`.
int CreateTempFile(int folderFd, std::string& name) {
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::array<unsigned char, 6> random{};
    if (::getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size())) return -1;
    name = kTempFilePrefix;
    for (const unsigned char r : random) name += kLetters[r % kLetters.size()];
    const int fd =
        ::openat(folderFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

ReplacingFile::~ReplacingFile() { Abandon(); }

bool ReplacingFile::Open(const std::string& target) {
  Abandon();
  auto [folder, name] = SplitPath(target);
  if (name.empty()) return false;
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return false;
  std::string tempName;
  const int fd = CreateTempFile(folderFd, tempName);
  if (fd < 0) {
    ::close(folderFd);
    return false;
  }
  // Nobody else can hold the lock of a file just made; a file system
  // without locks still gets its replacement.
  ::flock(fd, LOCK_EX | LOCK_NB);
  // Keep the permissions of the file being replaced, but only of a plain
  // file (a link would hand over its target's mode) and never the special
  // bits; a new one gets the usual ones rather than the private 0600.
  struct stat old {};
  const bool regular = ::fstatat(folderFd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
  ::fchmod(fd, regular ? (old.st_mode & 0777) : DefaultMode());
  folderFd_ = folderFd;
  fd_ = fd;
  failed_ = false;
  targetName_ = std::move(name);
  tempName_ = std::move(tempName);
  buffer_.clear();
  return true;
}

bool ReplacingFile::Flush() {
  std::size_t done = 0;
  while (!failed_ && done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      failed_ = true;
    else
      done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
  return !failed_;
}

bool ReplacingFile::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  buffer_ += bytes;
  if (buffer_.size() >= kFlushAt) Flush();
  return !failed_;
}

bool ReplacingFile::Commit() {
  if (fd_ < 0) return false;
  // The lock stays held until the rename is done: a clean-up by another
  // process never takes a file that is about to go into place.
  bool ok = Flush() && ::fsync(fd_) == 0;
  if (ok) ok = ::renameat(folderFd_, tempName_.c_str(), folderFd_, targetName_.c_str()) == 0;
  if (ok) {
    tempName_.clear();
    // The rename is a change of the folder: on a card without a journal it
    // is only there once the folder is written too.
    ::fsync(folderFd_);
  }
  Close();
  return ok;
}

void ReplacingFile::Abandon() { Close(); }

void ReplacingFile::Close() {
  if (fd_ < 0) return;
  if (!tempName_.empty()) ::unlinkat(folderFd_, tempName_.c_str(), 0);
  ::close(fd_);
  ::close(folderFd_);
  fd_ = folderFd_ = -1;
  tempName_.clear();
  buffer_.clear();
}

}  // namespace korvane::platform
