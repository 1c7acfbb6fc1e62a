// Which entries of a pop-up are greyed when it opens, from the state of the
// catalogue, the tree and the player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "catalogue/catalogue.h"
#include "ui/menu.h"

namespace korvane::shell {

// What the rules look at, gathered when a pop-up opens.
struct MenuFacts {
  bool helpAvailable = false;
  std::size_t treeItems = 0;
  int checkedCount = 0;
  bool hasMySelection = false;
  // The caret item's kind, when there is one.
  std::optional<catalogue::ItemKind> currentKind;
  // Album: its own marker; title: its album's marker.
  bool currentAlbumMarked = false;
  // Album: the single ticked title belongs to another album.
  bool singleCheckedFromOtherAlbum = false;
  bool playerRunning = false;
};

// The catalogue's share of the facts, for the caret item `current` (its
// ItemData, or none); the caller adds help, tree size and player.
MenuFacts GatherMenuFacts(const catalogue::Catalogue& catalogue, std::optional<catalogue::ItemData> current,
                          std::optional<catalogue::ItemData> singleChecked);

// The commands the rules grey, in the order they apply.
std::vector<std::uint32_t> RuledCommands();

// Greys or enables the entries of `popup` (and the pop-ups inside it).
void MenuState(ui::MenuItem& popup, const MenuFacts& facts);

}  // namespace korvane::shell
