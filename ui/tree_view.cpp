#include "ui/tree_view.h"

#include <algorithm>

namespace korvane::ui {
namespace {

char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool LessIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) { return FoldAscii(x) < FoldAscii(y); });
}

}  // namespace

const TreeView::Item* TreeView::Find(ItemHandle item) const {
  return item == kNoItem || item > items_.size() ? nullptr : &items_[item - 1];
}

TreeView::Item* TreeView::Find(ItemHandle item) {
  return const_cast<Item*>(static_cast<const TreeView*>(this)->Find(item));
}

ItemHandle TreeView::InsertItem(ItemHandle parent, std::u16string_view text, int image, std::uint32_t data) {
  Item item;
  item.text = text;
  item.image = image;
  item.data = data;
  item.parent = Find(parent) ? parent : kNoItem;
  items_.push_back(std::move(item));
  const auto handle = static_cast<ItemHandle>(items_.size());
  (item.parent == kNoItem ? roots_ : Find(parent)->children).push_back(handle);
  return handle;
}

void TreeView::DeleteAllItems() {
  items_.clear();
  roots_.clear();
  caret_ = kNoItem;
  scroll_ = 0;
}

std::size_t TreeView::Count() const { return items_.size(); }

std::vector<ItemHandle> TreeView::VisibleItems() const {
  std::vector<ItemHandle> out;
  // Depth-first, entering only expanded items.
  std::vector<ItemHandle> pending(roots_.rbegin(), roots_.rend());
  while (!pending.empty()) {
    const ItemHandle h = pending.back();
    pending.pop_back();
    out.push_back(h);
    const Item& item = *Find(h);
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
  if (relation == TreeRelation::Next || relation == TreeRelation::Previous) {
    const auto& siblings = item->parent == kNoItem ? roots_ : Find(item->parent)->children;
    const auto at = std::find(siblings.begin(), siblings.end(), handle);
    if (relation == TreeRelation::Next) return at + 1 < siblings.end() ? *(at + 1) : kNoItem;
    return at == siblings.begin() ? kNoItem : *(at - 1);
  }
  const auto visible = VisibleItems();
  const auto at = std::find(visible.begin(), visible.end(), handle);
  if (at == visible.end()) return kNoItem;
  if (relation == TreeRelation::NextVisible) return at + 1 < visible.end() ? *(at + 1) : kNoItem;
  return at == visible.begin() ? kNoItem : *(at - 1);  // PreviousVisible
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
  // A caret inside a collapsed item moves up to it.
  if (!i->expanded) {
    for (ItemHandle p = caret_ != kNoItem ? Find(caret_)->parent : kNoItem; p != kNoItem; p = Find(p)->parent)
      if (p == item) caret_ = item;
  }
}

void TreeView::SelectItem(ItemHandle item) {
  if (item != kNoItem && !Find(item)) return;
  caret_ = item;
  // Open the way to it, as a tree view does when it selects a hidden item.
  if (item != kNoItem)
    for (ItemHandle p = Find(item)->parent; p != kNoItem; p = Find(p)->parent) Find(p)->expanded = true;
}

void TreeView::SortChildren(ItemHandle parent) {
  auto& children = parent == kNoItem ? roots_ : Find(parent) ? Find(parent)->children : roots_;
  std::stable_sort(children.begin(), children.end(),
                   [this](ItemHandle a, ItemHandle b) { return LessIgnoringCase(Find(a)->text, Find(b)->text); });
}

void TreeView::SetIndent(int cells) { indent_ = std::max(cells, 1); }

void TreeView::SetImageList(std::vector<TreeGlyph> glyphs) { glyphs_ = std::move(glyphs); }

void TreeView::Draw(Surface& surface, bool focused) const {
  const Rect& r = Bounds();
  if (r.width <= 0 || r.height <= 0) return;
  surface.Fill(r, {});
  const auto visible = VisibleItems();
  const auto caretAt = std::find(visible.begin(), visible.end(), caret_);
  if (caretAt != visible.end()) {
    const int row = static_cast<int>(caretAt - visible.begin());
    if (row < scroll_) scroll_ = row;
    if (row >= scroll_ + r.height) scroll_ = row - r.height + 1;
  }
  scroll_ = std::clamp(scroll_, 0, std::max(0, static_cast<int>(visible.size()) - r.height));
  for (int line = 0; line < r.height && scroll_ + line < static_cast<int>(visible.size()); ++line) {
    const ItemHandle h = visible[static_cast<std::size_t>(scroll_ + line)];
    const Item& item = *Find(h);
    int depth = 0;
    for (ItemHandle p = item.parent; p != kNoItem; p = Find(p)->parent) ++depth;
    Style style;
    style.bold = item.bold;
    style.reverse = h == caret_;
    style.dim = h == caret_ && !focused;
    if (style.reverse) surface.Fill({r.x, r.y + line, r.width, 1}, style);
    std::u16string row(static_cast<std::size_t>(depth * indent_), u' ');
    if (item.image >= 0 && static_cast<std::size_t>(item.image) < glyphs_.size()) {
      const TreeGlyph& g = glyphs_[static_cast<std::size_t>(item.image)];
      row += surface.Unicode() ? g.unicode : g.ascii;
      row += u' ';
    }
    row += item.text;
    surface.Put(r.x, r.y + line, std::u16string_view(row).substr(0, static_cast<std::size_t>(r.width)), style);
  }
}

bool TreeView::OnKey(const KeyEvent& key) {
  if (key.up) return false;
  if (onKeyDown) onKeyDown(key);
  Item* caret = Find(caret_);
  switch (key.key) {
    case vk::Up:
    case vk::Down: {
      const ItemHandle next = caret_ == kNoItem
                                  ? GetNextItem(kNoItem, TreeRelation::Root)
                                  : GetNextItem(caret_, key.key == vk::Up ? TreeRelation::PreviousVisible
                                                                          : TreeRelation::NextVisible);
      if (next != kNoItem) caret_ = next;
      return true;
    }
    case vk::Right:
      if (caret && !caret->children.empty()) {
        if (!caret->expanded) caret->expanded = true;
        else caret_ = caret->children.front();
      }
      return true;
    case vk::Left:
      if (caret) {
        if (caret->expanded) caret->expanded = false;
        else if (caret->parent != kNoItem) caret_ = caret->parent;
      }
      return true;
    case vk::Action:
      if (caret && !caret->children.empty()) caret->expanded = !caret->expanded;
      return true;
    default:
      return false;
  }
}

}  // namespace korvane::ui
