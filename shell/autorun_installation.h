// Command 40093: puts Korvane's autorun files on the card in use, or takes
// them off again. The card's autorun folder is "2577" in the first card;
// what goes into it is the folder "2577" that comes with the program (the
// launcher and a shortcut to Korvane), copied as it is.
//
// The card may hold anything: only regular files are copied or deleted, no
// symbolic link is followed (the autorun folder itself included), and
// nothing outside the card's autorun folder is written or removed. The user
// is told what could not be done, and a change counts as done only once the
// folders it changed are synced to the card.
#pragma once

#include <string>
#include <vector>

#include "session/app.h"
#include "ui/ui.h"

namespace korvane::shell {

// The name of the autorun folder, on the card and beside the program.
inline constexpr const char* kAutorunFolderName = "2577";

// What a change of the card's autorun folder left undone.
struct AutorunChange {
  // Paths below the card ("2577", "2577/autorun"), sorted: for an
  // installation what could not be put on the card, for a removal what is
  // still there.
  std::vector<std::string> undone;
  // False when a folder that changed could not be synced to the card, so the
  // change may not be on it yet.
  bool synced = true;

  bool Done() const { return undone.empty() && synced; }
};

// Creates "<card>/2577" (an existing one is kept) and copies every regular
// file of `source` into it, each file synced before it counts as copied; a
// file of that name already there is not replaced and counts as there. A
// missing `source` leaves the folder empty, which is not a failure. Undone:
// "2577" when the folder could not be made or opened (for instance when
// "2577" on the card is a link or a file), else each file that could not be
// copied (nothing of it is left). The folder and the card's root are synced.
AutorunChange InstallAutorunFiles(const std::string& card, const std::string& source);

// Deletes every regular file of "<card>/2577", syncs the folder, removes it
// when it is left empty and syncs the card's root. Sub-folders and links
// stay (and keep the folder). A card without the folder is left as it is,
// with nothing undone. Undone: every entry still in the folder when it could
// not be removed (also one the file system made meanwhile, such as the name
// a FUSE card gives a deleted file that is still open), or "2577" alone when
// the folder stays without entries, is no folder (a link, a file) or the
// card cannot be opened.
AutorunChange RemoveAutorunFiles(const std::string& card);

// The command: beeps when there is no card; otherwise asks text 60007
// (Yes installs from `source`, any other answer removes), tells in an error
// box what was left undone (60038 for an installation, 60037 for a removal,
// naming the first entries; 60039 when only the sync failed) and returns
// true, as the free space of the card may have changed.
bool RunAutorunCommand(ui::Ui& ui, session::App& app, const std::string& source);

}  // namespace korvane::shell
