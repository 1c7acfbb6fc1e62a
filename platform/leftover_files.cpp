#include "platform/leftover_files.h"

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

int RemoveFiles(const std::string& folder, bool (*isLeftover)(std::string_view)) {
  // An empty folder would otherwise become "/".
  if (folder.empty()) return 0;
  const std::string base = folder.back() == '/' ? folder : folder + '/';
  int removed = 0;
  for (const auto& entry : ListDirectory(base)) {
    const bool link = (entry.attributes & kAttributeReparsePoint) != 0;
    if ((entry.isRegularFile || link) && isLeftover(entry.name) && ::unlink((base + entry.name).c_str()) == 0)
      ++removed;
  }
  return removed;
}

}  // namespace

int RemoveLeftoverTempFiles(const std::string& folder) { return RemoveFiles(folder, IsUnfinishedReplacement); }

int RemoveLeftoverRenameCopies(const std::string& privateTempFolder) {
  return RemoveFiles(privateTempFolder, IsUnfinishedReplacementOrRenameCopy);
}

}  // namespace korvane::platform
