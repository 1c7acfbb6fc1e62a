/*
 * Keeps a list of entries and shows the selected one on a single row between arrows, which Left
 * and Right step through in a ring. The selection is an index, -1 for none, that insertion,
 * clearing and keys all keep in step with the entries. Drawing looks the entry up through it, so
 * no selection gives a blank value.
 */
#include "ui/list_box.h"

#include <algorithm>

#include "text/cells.h"

namespace korvane::ui {
namespace {

// Folds ASCII letters only; other characters sort by their UTF-16 unit.
char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool Before(std::u16string_view a, std::u16string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) { return Fold(x) < Fold(y); });
}

}  // namespace

Rect DrawSpinnerArrows(Surface& surface, const Rect& row, int valueRoom, const Style& style) {
  // Each arrow takes a blank beside it when there is room for both, so
  // that the value stands apart; else the arrows touch it.
  const int room = std::max(valueRoom, 1);
  // For a row of 10, a value of 6 cells gets arrows with blanks, one of 8 gets bare arrows, and
  // one of 9 gets none and keeps the whole row.
  const int arrowCells = row.width - 4 >= room ? 2 : row.width - 2 >= room ? 1 : 0;
  if (arrowCells == 0) return row;
  surface.Put(row.x, row.y, surface.Unicode() ? u"‹" : u"<", style);
  surface.Put(row.x + row.width - 1, row.y, surface.Unicode() ? u"›" : u">", style);
  return {row.x + arrowCells, row.y, row.width - 2 * arrowCells, row.height};
}

int ListBox::AddString(std::u16string_view text) {
  auto at = items_.end();
  // The search relies on the entries being in order already; an equal entry goes after those
  // present.
  if (sorted_)
    at = std::upper_bound(items_.begin(), items_.end(), text,
                          [](std::u16string_view t, const Entry& e) { return Before(t, e.text); });
  const int index = static_cast<int>(at - items_.begin());
  items_.insert(at, Entry{std::u16string(text), 0});
  // An entry put at or before the selected one pushes it down, so the index follows it. With -1
  // this never holds.
  if (selected_ >= index) ++selected_;
  return index;
}

void ListBox::ResetContent() {
  items_.clear();
  selected_ = -1;
}

void ListBox::SetItemData(int index, std::int32_t data) {
  if (index >= 0 && index < Count()) items_[static_cast<std::size_t>(index)].data = data;
}

std::int32_t ListBox::ItemData(int index) const {
  return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].data : -1;
}

std::u16string_view ListBox::ItemText(int index) const {
  return index >= 0 && index < Count() ? std::u16string_view(items_[static_cast<std::size_t>(index)].text)
                                       : std::u16string_view();
}

void ListBox::SetCurSel(int index) { selected_ = index >= 0 && index < Count() ? index : -1; }

bool ListBox::OnKey(const KeyEvent& key) {
  if (key.up || (key.key != vk::Left && key.key != vk::Right)) return false;
  if (Count() == 0) return true;
  // Going back is a step of Count() - 1, which keeps the remainder from turning negative: of 5
  // entries, 0 goes to (0 + 4) % 5 = 4.
  const int step = key.key == vk::Right ? 1 : Count() - 1;
  selected_ = selected_ < 0 ? 0 : (selected_ + step) % Count();
  if (onSelectionChange) onSelectionChange();
  return true;
}

void ListBox::Draw(Surface& surface, bool focused) const {
  const Rect& r = Bounds();
  if (r.width <= 0 || r.height <= 0) return;
  Style style;
  style.reverse = focused;
  surface.Fill({r.x, r.y, r.width, 1}, style);
  const std::u16string_view entry = ItemText(selected_);
  const Rect value = DrawSpinnerArrows(surface, {r.x, r.y, r.width, 1}, text::CellsOf(entry), style);
  surface.Put(value.x, value.y, text::CutToCells(entry, value.width), style);
}

}  // namespace korvane::ui
