// A tree of items, each with a text, an image, a 32-bit value, a bold flag,
// an expanded flag and ordered children; one caret item. The operations
// follow those of a standard tree view so that the catalogue's logic reads
// as it always has.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"

namespace korvane::ui {

using ItemHandle = std::uint32_t;  // 0: no item
inline constexpr ItemHandle kNoItem = 0;

// Which item GetNextItem gives, relative to the one passed.
enum class TreeRelation { Root, Next, Child, Parent, Caret, FirstVisible, NextVisible, PreviousVisible };
enum class ExpandAction { Expand, Collapse, Toggle };

// One picture of the image list: a one-cell glyph and its ASCII stand-in.
struct TreeGlyph {
  std::u16string unicode;
  std::u16string ascii;
};

class TreeView : public Control {
 public:
  explicit TreeView(int id) : Control(id) {}

  // Appends a last child of `parent` (kNoItem: a last top-level item).
  ItemHandle InsertItem(ItemHandle parent, std::u16string_view text, int image, std::uint32_t data);
  // Deletes every item; the caret goes with them.
  void DeleteAllItems();

  // The related item, or kNoItem. Root, Caret and FirstVisible ignore `handle`.
  ItemHandle GetNextItem(ItemHandle handle, TreeRelation relation) const;
  std::size_t Count() const;
  // The children of `parent` in order (kNoItem: the top-level items), for a
  // walk over many items; valid until the tree changes.
  std::span<const ItemHandle> Children(ItemHandle parent) const;

  std::u16string_view ItemText(ItemHandle item) const;
  int ItemImage(ItemHandle item) const;
  std::uint32_t ItemData(ItemHandle item) const;
  bool IsBold(ItemHandle item) const;
  void SetBold(ItemHandle item, bool bold);
  // The last `units` of the item's text (a title's duration) stay whole on
  // a row too narrow for the text: the part before them is shortened
  // instead, and ends in an ellipsis.
  void KeepTailWhole(ItemHandle item, std::size_t units);
  bool HasChildren(ItemHandle item) const;
  bool IsExpanded(ItemHandle item) const;
  // An item that opens scrolls its lines into view, as many as fit below it.
  void Expand(ItemHandle item, ExpandAction action);
  // Makes `item` the caret (kNoItem: none) and scrolls it into view.
  void SelectItem(ItemHandle item);
  // Orders the children of `parent` by their text, without regard to ASCII
  // letter case; equal texts keep their order.
  void SortChildren(ItemHandle parent);

  void SetIndent(int cells);
  void SetImageList(std::vector<TreeGlyph> glyphs);

  // Told of every key press before the tree moves its caret: the owner
  // turns keypad keys into commands here, and keeps a key it answers itself
  // from the tree by returning true.
  std::function<bool(const KeyEvent&)> onKeyDown;

  // When the lines do not all fit, the last column marks with an arrow that
  // more lie above (on the first row) or below (on the last row).
  void Draw(Surface& surface, bool focused) const override;
  bool OnKey(const KeyEvent& key) override;
  bool TakesFocus() const override { return true; }

 private:
  struct Item {
    std::u16string text;
    int image = 0;
    std::uint32_t data = 0;
    bool bold = false;
    bool expanded = false;
    std::size_t wholeTail = 0;  // units at the end of `text` never cut
    ItemHandle parent = kNoItem;
    std::vector<ItemHandle> children;
  };
  const Item* Find(ItemHandle item) const;
  Item* Find(ItemHandle item);
  std::vector<ItemHandle> VisibleItems() const;  // in display order
  bool IsUnder(ItemHandle item, ItemHandle ancestor) const;
  // Sets scroll_ for a view of `rows` rows: the caret in view and, below an
  // item just opened, as many of its lines as fit.
  void Scroll(const std::vector<ItemHandle>& visible, int rows) const;
  // The text of an item's row, at most `cells` cells.
  std::u16string RowText(const Item& item, int cells, bool unicode) const;

  std::vector<Item> items_;  // handle h is items_[h - 1]
  std::vector<ItemHandle> roots_;
  ItemHandle caret_ = kNoItem;
  mutable int scroll_ = 0;               // first visible row
  mutable ItemHandle opened_ = kNoItem;  // opened since the last drawing
  int indent_ = 1;
  std::vector<TreeGlyph> glyphs_;
};

}  // namespace korvane::ui
