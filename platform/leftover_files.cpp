#include "platform/leftover_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "platform/directory.h"
#include "platform/replacing_file.h"

namespace korvane::platform {
namespace {

bool IsUnfinishedReplacement(std::string_view name) { return name.starts_with(kTempFilePrefix); }

bool IsUnfinishedReplacementOrRenameCopy(std::string_view name) {
  return IsUnfinishedReplacement(name) || name.ends_with(".tmp");
}

// Unlinks the regular file `name` of the folder unless a living process
// holds its lock. The lock is taken first and held through the unlink, and
// the name must still lead to the file that was locked.
bool RemoveUnlocked(int folderFd, const std::string& name) {
  const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat opened {};
  struct stat named {};
  const bool removed = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                       ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                       named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
                       ::unlinkat(folderFd, name.c_str(), 0) == 0;
  ::close(fd);
  return removed;
}

// A scratch folder of a same-file probe holds one empty file at most; one
// that holds anything else is not ours and stays.
bool RemoveProbeFolder(int folderFd, const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name;
  const auto entries = ListDirectory(path);
  for (const auto& entry : entries) {
    struct stat st {};
    if (!entry.isRegularFile || ::lstat((path + "/" + entry.name).c_str(), &st) != 0 || st.st_size != 0) return false;
  }
  for (const auto& entry : entries) ::unlink((path + "/" + entry.name).c_str());
  return ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) == 0;
}

int RemoveFiles(const std::string& folder, bool (*isLeftover)(std::string_view)) {
  // An empty folder would otherwise become "/".
  if (folder.empty()) return 0;
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return 0;
  int removed = 0;
  for (const auto& entry : ListDirectory(folder)) {
    if (!isLeftover(entry.name)) continue;
    const bool link = (entry.attributes & kAttributeReparsePoint) != 0;
    const bool folderOfOurs =
        entry.attributes == (kAttributeDirectory | kAttributeHidden) && IsUnfinishedReplacement(entry.name);
    if (link           ? ::unlinkat(folderFd, entry.name.c_str(), 0) == 0
        : folderOfOurs ? RemoveProbeFolder(folderFd, folder, entry.name)
                       : entry.isRegularFile && RemoveUnlocked(folderFd, entry.name))
      ++removed;
  }
  ::close(folderFd);
  return removed;
}

}  // namespace

int RemoveLeftoverTempFiles(const std::string& folder) { return RemoveFiles(folder, IsUnfinishedReplacement); }

int RemoveLeftoverRenameCopies(const std::string& privateTempFolder) {
  return RemoveFiles(privateTempFolder, IsUnfinishedReplacementOrRenameCopy);
}

}  // namespace korvane::platform
