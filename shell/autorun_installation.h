// Command 40093: puts Korvane's autorun files on the card in use, or takes
// them off again. The card's autorun folder is "2577" in the first card;
// what goes into it is the folder "2577" that comes with the program (the
// launcher and a shortcut to Korvane), copied as it is.
//
// The card may hold anything: only regular files are copied or deleted, no
// symbolic link is followed (the autorun folder itself included), and
// nothing outside the card's autorun folder is written or removed.
#pragma once

#include <string>

#include "shell/app.h"
#include "ui/ui.h"

namespace korvane::shell {

// The name of the autorun folder, on the card and beside the program.
inline constexpr const char* kAutorunFolderName = "2577";

// Creates "<card>/2577" (an existing one is kept) and copies every regular
// file of `source` into it; a file of that name already there is not
// replaced. A missing `source` leaves the folder empty. Failures of single
// copies are skipped. False when the folder could not be made or opened
// (for instance when "2577" on the card is a link or a file).
bool InstallAutorunFiles(const std::string& card, const std::string& source);

// Deletes every regular file of "<card>/2577", then the folder when it is
// left empty. Sub-folders and links stay (and keep the folder). A card
// without the folder, or whose "2577" is a link, is left as it is.
void RemoveAutorunFiles(const std::string& card);

// The command: beeps when there is no card; otherwise asks text 60007
// (Yes installs from `source`, any other answer removes) and returns true,
// as the free space of the card may have changed.
bool RunAutorunCommand(ui::Ui& ui, App& app, const std::string& source);

}  // namespace korvane::shell
