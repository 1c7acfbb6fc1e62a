// What the playlists read of the catalogue as it is shown: each item's row
// and kind, the order of the items and which titles are ticked. The tree's
// bold state is the record of ticks, so the catalogue tree answers from the
// tree it shows; the playlists need nothing of the screen.
#pragma once

#include "catalogue/catalogue.h"

namespace korvane::catalogue {

inline constexpr TreeItemHandle kNoTreeItem = 0;

class ShownTree {
 public:
  // Each answer is 0 (kNoTreeItem, false) for a missing item.
  virtual ItemData Data(TreeItemHandle item) const = 0;
  virtual TreeItemHandle FirstChild(TreeItemHandle item) const = 0;
  virtual TreeItemHandle NextSibling(TreeItemHandle item) const = 0;
  virtual TreeItemHandle Parent(TreeItemHandle item) const = 0;
  virtual bool IsTicked(TreeItemHandle item) const = 0;

 protected:
  ~ShownTree() = default;
};

}  // namespace korvane::catalogue
