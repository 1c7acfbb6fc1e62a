// Clearing what a killed run left behind. A replacement that never reached
// its rename stays as a ".korvane-tmp-XXXXXX" file beside its target, and a
// rename stopped half-way leaves its copy "<name>.tmp" in the private
// temporary folder; neither is ever the only copy of anything, since the
// file it was to replace is kept until the new one is in place.
//
// Only call these while no other Korvane can be writing in the folder (with
// the single-instance lock held): a replacement in progress looks the same.
#pragma once

#include <string>

namespace korvane::platform {

// Removes from `folder` the regular files and symbolic links (the links
// themselves, never what they point to) whose names start with
// kTempFilePrefix; folders and everything else stay. Returns how many went.
// An empty, missing or unreadable folder removes nothing.
int RemoveLeftoverTempFiles(const std::string& folder);

// The same in the private temporary folder, where the rename copies
// ("*.tmp") go as well.
int RemoveLeftoverRenameCopies(const std::string& privateTempFolder);

}  // namespace korvane::platform
