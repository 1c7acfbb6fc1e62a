// Putting a command's changes on the card before it says it is done. A card
// is FAT or exFAT, without a journal, and the user pulls it the moment the
// program says done: a rename, an unlink, a new folder or a move is in the
// page cache until its folder is written. After its last change a command
// syncs every folder it changed (or, after many changes, the whole file
// system).
#pragma once

#include <string>

namespace korvane::platform {

// fsync of the folder itself; false when it cannot be opened or synced.
bool SyncFolder(const std::string& folder);

// SyncFolder of the folder that holds `path` ("/" for "/x", "." for "x").
bool SyncFolderOf(const std::string& path);

// syncfs of the file system that holds `path`.
bool SyncFileSystem(const std::string& path);

// Unlinks `path` (a link itself, never what it leads to) and syncs its
// folder; false, with nothing synced, when the unlink fails.
bool RemoveAndSync(const std::string& path);

}  // namespace korvane::platform
