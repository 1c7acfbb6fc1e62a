#include "ui/popup_menu.h"

#include <algorithm>
#include <string>

#include "text/cells.h"
#include "ui/frame.h"

namespace korvane::ui {
namespace {

// An entry's line: its text, in brackets when greyed on a terminal that
// cannot show dim text (greying would not show otherwise), and the mark of
// a sub-menu.
std::u16string EntryLine(const MenuItem& item, const Surface& surface) {
  std::u16string line = item.text;
  if (item.greyed && !surface.ShowsDim()) {
    while (!line.empty() && line.back() == u' ') line.pop_back();
    line = u"[" + line + u"]";
  }
  if (item.IsPopup()) line += surface.Unicode() ? u" ›" : u" >";
  return line;
}

}  // namespace

PopupMenu::PopupMenu(MenuItem& popup, bool fromRight, std::function<void(MenuItem&)> onOpen)
    : fromRight_(fromRight), onOpen_(std::move(onOpen)) {
  Open(popup);
}

void PopupMenu::Open(MenuItem& popup) {
  if (onOpen_) onOpen_(popup);
  levels_.push_back({&popup, Step(popup, -1, +1)});
}

// The next entry from `from` in `direction` that is not a separator,
// wrapping round; -1 when the menu has none.
int PopupMenu::Step(const MenuItem& menu, int from, int direction) {
  const int n = static_cast<int>(menu.items.size());
  for (int i = 1; i <= n; ++i) {
    const int at = ((from + direction * i) % n + n) % n;
    if (!menu.items[static_cast<std::size_t>(at)].separator) return at;
  }
  return -1;
}

PopupMenu::Outcome PopupMenu::OnKey(const KeyEvent& key, std::uint32_t& chosen) {
  if (key.up) return Outcome::Open;
  Level& level = levels_.back();
  MenuItem* entry = level.cursor >= 0 ? &level.menu->items[static_cast<std::size_t>(level.cursor)] : nullptr;
  switch (key.key) {
    case vk::Up:
    case vk::Down:
      level.cursor = Step(*level.menu, level.cursor, key.key == vk::Down ? +1 : -1);
      return Outcome::Open;
    case vk::Right:
    case vk::Action:
      if (!entry || entry->greyed) return Outcome::Open;
      if (entry->IsPopup()) {
        if (!entry->items.empty()) Open(*entry);
        return Outcome::Open;
      }
      if (key.key == vk::Right) return Outcome::Open;
      chosen = entry->command;
      return Outcome::Chosen;
    case vk::Left:
    case vk::Back:
      levels_.pop_back();
      return levels_.empty() ? Outcome::Closed : Outcome::Open;
    case vk::SoftLeft:
    case vk::SoftRight:
      return Outcome::Closed;
    default:
      return Outcome::Open;
  }
}

void PopupMenu::Draw(Surface& surface) const {
  const int bottom = surface.Height() - 1;  // the soft-key row stays visible
  for (std::size_t depth = 0; depth < levels_.size(); ++depth) {
    const MenuItem& menu = *levels_[depth].menu;
    // Room for each entry and a sub-menu's mark inside the frame.
    int width = 8;
    for (const auto& item : menu.items)
      if (!item.separator) width = std::max(width, text::CellsOf(EntryLine(item, surface)) + (item.IsPopup() ? 2 : 4));
    width = std::min(width, surface.Width());
    const int height = std::min(static_cast<int>(menu.items.size()) + 2, bottom - 1);
    const int shift = static_cast<int>(depth) * 2;
    const int x = fromRight_ ? std::max(0, surface.Width() - width - shift) : std::min(shift, surface.Width() - width);
    const Rect box{x, bottom - height, width, height};
    DrawBox(surface, box, {}, Style{});
    // Scroll so that the chosen entry stays inside the box.
    const int rows = height - 2;
    const int cursor = levels_[depth].cursor;
    const int first = std::clamp(cursor - rows + 1, 0, std::max(0, static_cast<int>(menu.items.size()) - rows));
    for (int row = 0; row < rows && first + row < static_cast<int>(menu.items.size()); ++row) {
      const int index = first + row;
      const MenuItem& item = menu.items[static_cast<std::size_t>(index)];
      const int y = box.y + 1 + row;
      if (item.separator) {
        surface.Put(box.x + 1, y, std::u16string(static_cast<std::size_t>(width - 2), surface.Unicode() ? u'─' : u'-'),
                    Style{});
        continue;
      }
      Style style;
      style.reverse = index == cursor;
      style.dim = item.greyed;
      surface.Fill({box.x + 1, y, width - 2, 1}, style);
      surface.Put(box.x + 1, y, text::CutToCells(EntryLine(item, surface), width - 2), style);
    }
  }
}

}  // namespace korvane::ui
