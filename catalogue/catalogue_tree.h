// The catalogue shown as a tree: "My Selection" first, then the marked
// albums, then the others, each in load order; under each album its shown
// titles ("Title (03'25")", the duration kept whole on a narrow row), under
// each title its author line. A tick is the bold state of a title item; the
// totals follow every tick. The tree is never edited item by item: every
// refresh builds it again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/shown_tree.h"
#include "ui/tree_view.h"

namespace korvane::catalogue {

// The albums and shown titles of a built tree as a search compares them, in
// the order of the tree (each album, then its titles): an album by its
// name, a title by its title and its author, all folded
// (text::FoldForSearch). Made once per build, so that each key of a search
// only compares.
class TreeSearchIndex {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  std::size_t Size() const { return items_.size(); }
  ui::ItemHandle ItemAt(std::size_t index) const { return items_[index]; }
  // The place of an album or title item, or npos.
  std::size_t IndexOf(ui::ItemHandle item) const;
  // The first place from `from` on, round the end, whose texts hold
  // `folded` (already folded, with no line break), or npos.
  std::size_t Find(std::u16string_view folded, std::size_t from) const;

  // Appends an item; its texts, folded, are joined by line breaks.
  void Add(ui::ItemHandle item, std::u16string_view name, std::u16string_view author = {});

 private:
  std::vector<ui::ItemHandle> items_;
  std::vector<std::size_t> ends_;     // where each item's texts end in texts_
  std::vector<std::size_t> placeOf_;  // by item handle
  std::u16string texts_;
};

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
  // The albums and shown titles as they stand in the tree now.
  TreeSearchIndex BuildSearchIndex() const;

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
