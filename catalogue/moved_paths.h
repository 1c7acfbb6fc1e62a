// Where the titles of a card that moved are now. Playlists hold absolute
// paths, so a card mounted elsewhere (another user, another machine:
// "/media/ann/CARD" becoming "/run/media/bob/CARD") names its files under a
// mount point that is gone. An absolute href that names nothing is looked
// for under the storage root by its last steps, the longest tail first and
// at least the file with its folder (a file name alone says too little):
// the first regular file found so is the title's path.
//
// Nothing outside the root is ever named: a tail with "." or ".." steps is
// refused, and every step below the root is looked at without following
// links, so a link on the card, wherever it points, ends the look-up.
// Names are looked up as the href spells them; on a card that ignores
// letter case (exFAT, FAT32) the file system itself matches them.
//
// One object serves one loading of the card. The leading steps that a find
// dropped are remembered and tried first for the following hrefs, and the
// folders found below the root are not looked at again: the titles of a
// card share their old mount point and their album folders, so each costs
// about one look-up.
//
// An href whose folder is there names a card that did not move: a title
// missing from a folder that is there is missing, not moved, and is looked
// at no further. Titles of one album follow each other and share their
// folder, so a card that did not move costs one look at each album's
// folder, not one at each title.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace korvane::catalogue {

class MovedPaths {
 public:
  // `storageRoot`: a folder path without a trailing "/"; empty finds nothing.
  explicit MovedPaths(std::u16string_view storageRoot);

  // The file under the root that `href` names now, when `href` is an
  // absolute path where nothing is. None when something is there, when
  // `href` is not such a path (relative, a URL, empty, with "." or ".."
  // steps or control characters, longer than a path may be), or when no
  // tail of it names a regular file below the root.
  std::optional<std::u16string> Find(std::u16string_view href);

 private:
  // Leading steps of hrefs that are not on this card: the rest of such an
  // href is looked for right under the root.
  struct Move {
    std::string oldPrefix;  // the dropped steps, each after a "/"
    std::size_t droppedSteps = 0;
  };

  // Whether the steps of `steps` from `first` on name a regular file below
  // the root, through folders that are not links.
  // Whether the folder of `href` is there (the last folder asked about is
  // remembered).
  bool InFolderThatIsThere(std::u16string_view href);
  bool IsFileBelowRoot(const std::vector<std::string_view>& steps, std::size_t first);
  std::string BelowRoot(const std::vector<std::string_view>& steps, std::size_t first) const;
  void Remember(const std::vector<std::string_view>& steps, std::size_t droppedSteps);

  std::string root_;
  std::vector<Move> moves_;                  // the latest first
  std::unordered_set<std::string> folders_;  // below the root, seen to be folders and not links
  std::u16string lastFolder_;                // of the last href looked at, and whether it is there
  bool lastFolderThere_ = false;
};

}  // namespace korvane::catalogue
