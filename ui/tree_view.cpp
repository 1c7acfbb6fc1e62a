/*
 * Holds a tree as a flat vector of items linked by handles and draws the part of it that fits.
 * VisibleItems flattens the expanded branches into rows, and both the drawing and the up and down
 * keys work on that list. Expanding and selecting change only the items, caret_ and opened_; the
 * scroll position is settled by the next Draw, where the number of rows is at hand. Items are
 * never removed singly, only all at once, so a handle stays good while others are added.
 */
#include "ui/tree_view.h"

#include <algorithm>

#include "text/cells.h"

namespace korvane::ui {
namespace {

char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// Folds only A to Z and compares other units by value, so "b" and "B" are equal while U+00E9 sorts
// after "z".
bool LessIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) { return FoldAscii(x) < FoldAscii(y); });
}

// `text` in at most `cells` cells: cut at its end or, when its last `tail`
// units must stay whole and there is room for them, cut before them, the
// cut marked by `ellipsis`. Blanks and full stops before the mark go, so
// that it never reads as a word's or the text's own end ("Harb... ", as a
// tag cut short ends, reads "Harb…").
std::u16string Shortened(std::u16string_view text, std::size_t tail, int cells, std::u16string_view ellipsis) {
  if (text::CellsOf(text) <= cells) return std::u16string(text);
  tail = std::min(tail, text.size());
  const std::u16string_view end = text.substr(text.size() - tail);
  // With 12 cells, a tail of 5 and an ellipsis of 3, the head gets 12 - 5 - 3 = 4. A negative room
  // means that tail and mark do not fit together, and the text is then cut at its end without a
  // mark.
  const int room = cells - text::CellsOf(end) - text::CellsOf(ellipsis);
  if (tail == 0 || room < 0) return std::u16string(text::CutToCells(text, cells));
  std::u16string_view head = text::CutToCells(text.substr(0, text.size() - tail), room);
  while (!head.empty() && (head.back() == u' ' || head.back() == u'.')) head.remove_suffix(1);
  return std::u16string(head).append(ellipsis).append(end);
}

}  // namespace

// Gives null for kNoItem and for a handle past the last item. Numbering starts again at 1 after
// DeleteAllItems, so a handle kept from before may then name a new item.
const TreeView::Item* TreeView::Find(ItemHandle item) const {
  return item == kNoItem || item > items_.size() ? nullptr : &items_[item - 1];
}

TreeView::Item* TreeView::Find(ItemHandle item) {
  return const_cast<Item*>(static_cast<const TreeView*>(this)->Find(item));
}

ItemHandle TreeView::InsertItem(ItemHandle parent, std::u16string_view text, int image, std::uint32_t data) {
  // This points into items_, so it must not be followed after the push_back below, which may move
  // the items.
  Item* const owner = Find(parent);
  const auto handle = static_cast<ItemHandle>(items_.size() + 1);
  (owner ? owner->children : roots_).push_back(handle);
  Item item;
  item.text = text;
  item.image = image;
  item.data = data;
  // An unknown parent has put the item among the roots, so it must read kNoItem here too:
  // GetNextItem picks the sibling list by this field.
  item.parent = owner ? parent : kNoItem;
  items_.push_back(std::move(item));
  return handle;
}

void TreeView::DeleteAllItems() {
  items_.clear();
  roots_.clear();
  caret_ = kNoItem;
  opened_ = kNoItem;
  scroll_ = 0;
}

std::size_t TreeView::Count() const { return items_.size(); }

// Starts at the item's parent, so an item is not under itself. `item` must be a valid handle, as
// the result of Find is used unchecked.
bool TreeView::IsUnder(ItemHandle item, ItemHandle ancestor) const {
  for (ItemHandle p = Find(item)->parent; p != kNoItem; p = Find(p)->parent)
    if (p == ancestor) return true;
  return false;
}

std::vector<ItemHandle> TreeView::VisibleItems() const {
  std::vector<ItemHandle> out;
  // Depth-first, entering only expanded items.
  std::vector<ItemHandle> pending(roots_.rbegin(), roots_.rend());
  while (!pending.empty()) {
    const ItemHandle h = pending.back();
    pending.pop_back();
    out.push_back(h);
    const Item& item = *Find(h);
    // Children go on the stack in reverse, so that the first is popped next: roots 1 and 4, with 1
    // expanded over 2 and 3, come out as 1, 2, 3, 4.
    if (item.expanded) pending.insert(pending.end(), item.children.rbegin(), item.children.rend());
  }
  return out;
}

ItemHandle TreeView::GetNextItem(ItemHandle handle, TreeRelation relation) const {
  switch (relation) {
    case TreeRelation::Root:
      return roots_.empty() ? kNoItem : roots_.front();
    case TreeRelation::Caret:
      return caret_;
    case TreeRelation::FirstVisible: {
      const auto visible = VisibleItems();
      // A collapse can leave scroll_ past the last row until the next Draw; the first row is given
      // in that case.
      const auto first = static_cast<std::size_t>(std::max(scroll_, 0));
      return first < visible.size() ? visible[first] : (visible.empty() ? kNoItem : visible.front());
    }
    default:
      break;
  }
  const Item* item = Find(handle);
  if (!item) return kNoItem;
  if (relation == TreeRelation::Child) return item->children.empty() ? kNoItem : item->children.front();
  if (relation == TreeRelation::Parent) return item->parent;
  if (relation == TreeRelation::Next) {
    const auto& siblings = item->parent == kNoItem ? roots_ : Find(item->parent)->children;
    const auto at = std::find(siblings.begin(), siblings.end(), handle);
    return at + 1 < siblings.end() ? *(at + 1) : kNoItem;
  }
  // NextVisible and PreviousVisible go by position in the flattened list, so an item inside a
  // collapsed branch has neither.
  const auto visible = VisibleItems();
  const auto at = std::find(visible.begin(), visible.end(), handle);
  if (at == visible.end()) return kNoItem;
  if (relation == TreeRelation::NextVisible) return at + 1 < visible.end() ? *(at + 1) : kNoItem;
  return at == visible.begin() ? kNoItem : *(at - 1);  // PreviousVisible
}

std::span<const ItemHandle> TreeView::Children(ItemHandle parent) const {
  if (parent == kNoItem) return roots_;
  const Item* item = Find(parent);
  return item ? std::span<const ItemHandle>(item->children) : std::span<const ItemHandle>();
}

std::u16string_view TreeView::ItemText(ItemHandle item) const {
  const Item* i = Find(item);
  return i ? std::u16string_view(i->text) : std::u16string_view();
}

int TreeView::ItemImage(ItemHandle item) const {
  const Item* i = Find(item);
  return i ? i->image : -1;
}

std::uint32_t TreeView::ItemData(ItemHandle item) const {
  const Item* i = Find(item);
  return i ? i->data : 0;
}

bool TreeView::IsBold(ItemHandle item) const {
  const Item* i = Find(item);
  return i && i->bold;
}

void TreeView::SetBold(ItemHandle item, bool bold) {
  if (Item* i = Find(item)) i->bold = bold;
}

// The count is stored as given; Shortened caps it at the length of the text.
void TreeView::KeepTailWhole(ItemHandle item, std::size_t units) {
  if (Item* i = Find(item)) i->wholeTail = units;
}

bool TreeView::HasChildren(ItemHandle item) const {
  const Item* i = Find(item);
  return i && !i->children.empty();
}

bool TreeView::IsExpanded(ItemHandle item) const {
  const Item* i = Find(item);
  return i && i->expanded;
}

void TreeView::Expand(ItemHandle item, ExpandAction action) {
  Item* i = Find(item);
  if (!i) return;
  i->expanded = action == ExpandAction::Expand || (action == ExpandAction::Toggle && !i->expanded);
  if (i->expanded) {
    // A request to the next Scroll, which clears it; of several items opened between two drawings,
    // the last one counts.
    opened_ = item;
    return;
  }
  if (opened_ == item) opened_ = kNoItem;
  // A caret inside a collapsed item moves up to it.
  if (caret_ != kNoItem && IsUnder(caret_, item)) caret_ = item;
}

// An unknown handle leaves the caret where it was, while kNoItem clears it. The ancestors are
// expanded without going through Expand, so opened_ is untouched and the next Scroll follows the
// caret.
void TreeView::SelectItem(ItemHandle item) {
  if (item != kNoItem && !Find(item)) return;
  caret_ = item;
  // Open the way to it, as a tree view does when it selects a hidden item.
  if (item != kNoItem)
    for (ItemHandle p = Find(item)->parent; p != kNoItem; p = Find(p)->parent) Find(p)->expanded = true;
}

// Only the list of handles is reordered; the items stay in place, so handles and parent links
// hold. An unknown parent sorts the top-level items, as kNoItem does.
void TreeView::SortChildren(ItemHandle parent) {
  Item* const owner = Find(parent);
  auto& children = owner ? owner->children : roots_;
  std::stable_sort(children.begin(), children.end(),
                   [this](ItemHandle a, ItemHandle b) { return LessIgnoringCase(Find(a)->text, Find(b)->text); });
}

void TreeView::SetIndent(int cells) { indent_ = std::max(cells, 1); }

void TreeView::SetImageList(std::vector<TreeGlyph> glyphs) { glyphs_ = std::move(glyphs); }

void TreeView::Scroll(const std::vector<ItemHandle>& visible, int rows) const {
  const auto rowOf = [&visible](ItemHandle h) {
    const auto at = std::find(visible.begin(), visible.end(), h);
    return at == visible.end() ? -1 : static_cast<int>(at - visible.begin());
  };
  const int count = static_cast<int>(visible.size());
  // The opened item is served first and the caret after it, so the caret wins when both cannot be
  // shown. With 10 rows, the item on row 8 and its last line on row 13, scroll_ is held between 13
  // - 10 + 1 = 4 and 8, so 0 becomes 4.
  if (const int row = opened_ != kNoItem ? rowOf(opened_) : -1; row >= 0) {
    int last = row;
    while (last + 1 < count && IsUnder(visible[static_cast<std::size_t>(last + 1)], opened_)) ++last;
    // Its lines as far as they fit, the item itself never scrolled away.
    scroll_ = last - row < rows ? std::clamp(scroll_, last - rows + 1, row) : row;
  }
  opened_ = kNoItem;
  if (const int row = caret_ != kNoItem ? rowOf(caret_) : -1; row >= 0) {
    if (row < scroll_) scroll_ = row;
    if (row >= scroll_ + rows) scroll_ = row - rows + 1;
  }
  // The list may have shrunk since the last drawing: 12 lines in 10 rows allow a scroll of at most
  // 2, and a list that fits allows only 0.
  scroll_ = std::clamp(scroll_, 0, std::max(0, count - rows));
}

std::u16string TreeView::RowText(const Item& item, int cells, bool unicode) const {
  int depth = 0;
  for (ItemHandle p = item.parent; p != kNoItem; p = Find(p)->parent) ++depth;
  std::u16string row(static_cast<std::size_t>(depth * indent_), u' ');
  // An image outside the list, such as -1, adds neither a glyph nor the blank after it.
  if (item.image >= 0 && static_cast<std::size_t>(item.image) < glyphs_.size()) {
    const TreeGlyph& g = glyphs_[static_cast<std::size_t>(item.image)];
    row += unicode ? g.unicode : g.ascii;
    row += u' ';
  }
  row += Shortened(item.text, item.wholeTail, cells - text::CellsOf(row), unicode ? u"\u2026" : u"...");
  // This cut matters when the indent and glyph alone are wider than the row.
  return std::u16string(text::CutToCells(row, cells));
}

void TreeView::Draw(Surface& surface, bool focused) const {
  const Rect& r = Bounds();
  if (r.width <= 0 || r.height <= 0) return;
  surface.Fill(r, {});
  const auto visible = VisibleItems();
  // Must come before scroll_ is read below, since the tree or the height of the view may have
  // changed since the last frame.
  Scroll(visible, r.height);
  const int count = static_cast<int>(visible.size());
  // The marks take a column of their own, so they never hide a text.
  const bool marks = count > r.height && r.width > 1;
  const int textWidth = r.width - (marks ? 1 : 0);
  for (int line = 0; line < r.height && scroll_ + line < count; ++line) {
    const ItemHandle h = visible[static_cast<std::size_t>(scroll_ + line)];
    const Item& item = *Find(h);
    Style style;
    style.bold = item.bold;
    style.reverse = h == caret_;
    style.dim = h == caret_ && !focused;
    // The caret's bar is painted across the row before its text, and textWidth keeps it out of the
    // marks' column.
    if (style.reverse) surface.Fill({r.x, r.y + line, textWidth, 1}, style);
    surface.Put(r.x, r.y + line, RowText(item, textWidth, surface.Unicode()), style);
  }
  if (!marks) return;
  const int right = r.x + r.width - 1;
  if (scroll_ > 0) surface.Put(right, r.y, surface.Unicode() ? u"\u25B2" : u"^", {});
  if (scroll_ + r.height < count) surface.Put(right, r.y + r.height - 1, surface.Unicode() ? u"\u25BC" : u"v", {});
}

bool TreeView::OnKey(const KeyEvent& key) {
  if (key.up) return false;
  if (onKeyDown && onKeyDown(key)) return true;
  // Looked up after onKeyDown, since that handler may change the tree and move the items.
  Item* caret = Find(caret_);
  switch (key.key) {
    case vk::Up:
    case vk::Down: {
      // Without a caret, either key goes to the first top-level item. At the ends of the list the
      // caret stays, but the key still counts as handled.
      const ItemHandle next = caret_ == kNoItem ? GetNextItem(kNoItem, TreeRelation::Root)
                                                : GetNextItem(caret_, key.key == vk::Up ? TreeRelation::PreviousVisible
                                                                                        : TreeRelation::NextVisible);
      if (next != kNoItem) caret_ = next;
      return true;
    }
    case vk::Right:
      // The first press opens a closed item and the next one enters it.
      if (caret && !caret->children.empty()) {
        if (!caret->expanded)
          Expand(caret_, ExpandAction::Expand);
        else
          caret_ = caret->children.front();
      }
      return true;
    case vk::Left:
      // An expanded item is closed first; only from a closed one does the caret step out to the
      // parent.
      if (caret) {
        if (caret->expanded)
          Expand(caret_, ExpandAction::Collapse);
        else if (caret->parent != kNoItem)
          caret_ = caret->parent;
      }
      return true;
    case vk::Action:
      if (caret && !caret->children.empty()) Expand(caret_, ExpandAction::Toggle);
      return true;
    default:
      return false;
  }
}

}  // namespace korvane::ui
