// Clearing what a killed run left behind. A replacement that never reached
// its rename stays as a ".korvane-tmp-XXXXXX" file beside its target, and a
// rename stopped half-way by an earlier version left its copy "<name>.tmp"
// in the private temporary folder; neither is ever the only copy of
// anything, since the file it was to replace is kept until the new one is in
// place.
//
// A replacement in progress holds an flock on its temporary file, so one
// that any living process still writes (another Korvane on the same card,
// korvane-inspect, another login) is left alone.
#pragma once

#include <string>

namespace korvane::platform {

// Removes from `folder` the regular files that no process holds locked, the
// symbolic links (the links themselves, never what they point to) and the
// scratch folders of a same-file probe (holding nothing but empty files)
// whose names start with kTempFilePrefix; everything else stays.
// Returns how many went. An empty, missing or unreadable folder removes
// nothing.
int RemoveLeftoverTempFiles(const std::string& folder);

// The same in the private temporary folder, where the rename copies
// ("*.tmp") go as well.
int RemoveLeftoverRenameCopies(const std::string& privateTempFolder);

}  // namespace korvane::platform
