// Whether two paths name one file. A card ignores the letter case of names
// (exFAT, FAT32), so two spellings may name one file, and which spellings
// meet is the file system's own rule: the answer comes from the file system,
// never from comparing spellings.
#pragma once

#include <string>

namespace korvane::platform {

// True when both paths lead to one existing file (links are not followed):
// the same device and inode; or, where a file system numbers each spelling
// of a name apart (a card through FUSE), two names in one folder, with the
// same attributes, that the file system takes for one name. That last case
// is asked of the file system itself: in a scratch folder of our own (a
// ".korvane-tmp-" folder beside them, removed at once), a file made under
// the one name is looked up under the other.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace korvane::platform
