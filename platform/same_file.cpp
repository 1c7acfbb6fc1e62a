#include "platform/same_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/path_parts.h"
#include "platform/replacing_file.h"

namespace korvane::platform {
namespace {

bool SameNode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// What two spellings of one file share even where their inode numbers
// differ: everything the file system keeps of the file itself.
bool SameAttributes(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_mode == b.st_mode && a.st_nlink == b.st_nlink && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Whether the file system of `folder` finds a file made as `made` when it is
// looked up as `asked`. False when no scratch folder can be made there.
bool FileSystemTakesOneForTheOther(const std::string& folder, const std::string& made, const std::string& asked) {
  std::string scratch = folder + "/" + std::string(kTempFilePrefix) + "XXXXXX";
  if (!::mkdtemp(scratch.data())) return false;
  const int scratchFd = ::open(scratch.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  bool taken = false;
  if (scratchFd >= 0) {
    const int fd = ::openat(scratchFd, made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      struct stat st {};
      taken = ::fstatat(scratchFd, asked.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
      ::unlinkat(scratchFd, made.c_str(), 0);
    }
    ::close(scratchFd);
  }
  ::rmdir(scratch.c_str());
  return taken;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  if (::lstat(a.c_str(), &first) != 0 || ::lstat(b.c_str(), &second) != 0) return false;
  if (SameNode(first, second)) return true;
  if (!SameAttributes(first, second)) return false;
  const PathParts one = SplitPath(a), other = SplitPath(b);
  struct stat folderOne {};
  struct stat folderOther {};
  if (one.name == other.name || ::stat(one.folder.c_str(), &folderOne) != 0 ||
      ::stat(other.folder.c_str(), &folderOther) != 0 || !SameNode(folderOne, folderOther))
    return false;
  return FileSystemTakesOneForTheOther(one.folder, one.name, other.name);
}

}  // namespace korvane::platform
