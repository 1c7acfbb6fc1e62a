// The list of storage cards: folders that may hold a shelf of albums at
// their root, in the order in which they are offered.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/user_dirs.h"

namespace korvane::platform {

// Where the card list comes from. Tests point the files at fixtures.
struct CardSource {
  // Colon-separated folders (KORVANE_CARDS). When set, even to "", it alone
  // is the card list, so a test or a user can rule out the mounted volumes.
  std::optional<std::string> listed;
  std::filesystem::path mountInfo{"/proc/self/mountinfo"};
  std::filesystem::path sysfs{"/sys"};
};

// The card source of this process: KORVANE_CARDS of `env`, the real mount
// table and sysfs.
CardSource SystemCardSource(const Environment& env);

// The cards, in order: the `listed` folders as given (empty and relative
// entries dropped), else the mounted removable volumes under /media/ and
// /run/media/, sorted by mount point (byte order). Every path is a
// NormalFolder (UTF-8 as the file system spells it).
std::vector<std::string> ListCards(const CardSource& source);

}  // namespace korvane::platform
