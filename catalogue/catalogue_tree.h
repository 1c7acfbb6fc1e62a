// The catalogue shown as a tree: "My Selection" first, then the marked
// albums, then the others, each in load order; under each album its shown
// titles ("Title (03'25")", the duration kept whole on a narrow row), under
// each title its author line. A tick is the bold state of a title item; the
// totals follow every tick. The tree is never edited item by item: every
// refresh builds it again.
#pragma once

#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/shown_tree.h"
#include "ui/tree_view.h"

namespace korvane::catalogue {

// Images of the tree's image list, in this order.
enum TreeImage : int { AlbumImage = 0, AuthorImage = 1, TitleImage = 2, MarkedAlbumImage = 3, MySelectionImage = 4 };

class CatalogueTree final : public ShownTree {
 public:
  CatalogueTree(Catalogue& catalogue, ui::TreeView& tree) : catalogue_(catalogue), tree_(tree) {}

  // Empties the catalogue, sets the indentation and the image list. Once,
  // before the first build.
  void InitCatalogueTree();
  // Deletes every item and builds the tree from the tables, every item
  // plain and collapsed; sets every row's TreeItem (0 for a title of
  // duration 0, which is not shown). Returns TrackCount.
  int BuildCatalogueTree();
  // Ticks or unticks `item` (author lines never change; only titles count
  // in the totals) and, with `recurse`, all its descendants.
  void SetTick(ui::ItemHandle item, bool ticked, bool recurse);
  // Ticks or unticks every album with its titles; clears SingleChecked.
  void SetAllTicks(bool ticked);
  // Toggles the caret item's tick. SingleChecked names it when it is a title
  // ticked while no title was ticked, and is cleared otherwise.
  void ToggleCaretTick(bool recurse);
  // Selects and expands the first album item whose text (its first 100
  // units) equals `name` exactly; nothing changes when none does.
  void ReselectByName(std::u16string_view name);

  ui::TreeView& Tree() const { return tree_; }

  ItemData Data(TreeItemHandle item) const override { return tree_.ItemData(item); }
  TreeItemHandle FirstChild(TreeItemHandle item) const override {
    return tree_.GetNextItem(item, ui::TreeRelation::Child);
  }
  TreeItemHandle NextSibling(TreeItemHandle item) const override {
    return tree_.GetNextItem(item, ui::TreeRelation::Next);
  }
  TreeItemHandle Parent(TreeItemHandle item) const override {
    return tree_.GetNextItem(item, ui::TreeRelation::Parent);
  }
  bool IsTicked(TreeItemHandle item) const override { return tree_.IsBold(item); }

 private:
  ui::ItemHandle AppendAlbum(int row, TreeImage image);

  Catalogue& catalogue_;
  ui::TreeView& tree_;
};

}  // namespace korvane::catalogue
