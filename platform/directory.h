// Listing one folder the way the handset's directory search returned it,
// but in the same order on every file system: by the bytes of the UTF-8
// name with ASCII letters folded to lower case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::platform {

// Attribute bits of an entry, with the handset's values.
inline constexpr std::uint32_t kAttributeReadOnly = 1;  // the owner may not write it
inline constexpr std::uint32_t kAttributeHidden = 2;    // the name starts with "."
inline constexpr std::uint32_t kAttributeDirectory = 16;
inline constexpr std::uint32_t kAttributeReparsePoint = 1024;  // a symbolic link, never followed

struct DirectoryEntry {
  std::string name;         // as the file system spells it (bytes, no folder)
  std::u16string wideName;  // the same, losslessly (text::FileNameToUtf16)
  std::uint32_t attributes = 0;
  // Only regular files are opened or inspected: FIFOs, devices, sockets and
  // symbolic links are not, so listing and reading never block or wander.
  bool isRegularFile = false;
};

// True when `name` matches `pattern`: "*" stands for any run of characters,
// everything else stands for itself with ASCII letter case ignored (as on
// the handset's FAT card: "*.asx" matches "ALBUM.ASX"). "*.*" matches every
// name, also one without a dot, as the handset's search did.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// The entries of `folder` whose names match `pattern`, sorted by name (ASCII
// letters folded, then plain bytes to keep the order total); "." and ".."
// never appear. A symbolic link is described as itself, not as what it
// points to. A missing or unreadable folder gives an empty list; an entry
// that vanishes while the folder is read is left out.
std::vector<DirectoryEntry> ListDirectory(const std::string& folder, std::string_view pattern = "*.*");

}  // namespace korvane::platform
