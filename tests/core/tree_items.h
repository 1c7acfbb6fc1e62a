// Finding albums and titles in a catalogue tree by what it shows.
#pragma once

#include <string_view>

#include "ui/tree_view.h"

namespace korvane::testing {

// The top-level item showing `name`, or kNoItem.
inline ui::ItemHandle AlbumItem(const ui::TreeView& tree, std::u16string_view name) {
  for (ui::ItemHandle i = tree.GetNextItem(ui::kNoItem, ui::TreeRelation::Root); i;
       i = tree.GetNextItem(i, ui::TreeRelation::Next))
    if (tree.ItemText(i) == name) return i;
  return ui::kNoItem;
}

// The first title under the album showing `name`, or kNoItem.
inline ui::ItemHandle FirstTitle(const ui::TreeView& tree, std::u16string_view album) {
  return tree.GetNextItem(AlbumItem(tree, album), ui::TreeRelation::Child);
}

}  // namespace korvane::testing
