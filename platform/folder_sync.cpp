/*
 * Opens a path read-only just long enough to run one sync call on its descriptor; a path that
 * cannot be opened counts as not synced.
 */
#include "platform/folder_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/path_parts.h"

namespace korvane::platform {
namespace {

// Runs `sync` on a descriptor of `path` opened for reading.
template <class Sync>
bool SyncThrough(const std::string& path, int flags, Sync sync) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return false;
  const bool synced = sync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace

bool SyncFolder(const std::string& folder) { return SyncThrough(folder, O_DIRECTORY, ::fsync); }

bool SyncFolderOf(const std::string& path) { return SyncFolder(SplitPath(path).folder); }

// O_NONBLOCK keeps the open of a FIFO from waiting for a writer.
bool SyncFileSystem(const std::string& path) { return SyncThrough(path, O_NOFOLLOW | O_NONBLOCK, ::syncfs); }

bool RemoveAndSync(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return false;
  // The result reports the unlink alone, whatever the sync returns.
  SyncFolderOf(path);
  return true;
}

}  // namespace korvane::platform
