/*
 * Finds a menu entry by command, depth first through the nested pop-ups, so the first match in
 * that order is the one greyed or returned.
 */
#include "ui/menu.h"

namespace korvane::ui {
namespace {

MenuItem* FindEntry(MenuItem& menu, std::uint32_t command) {
  for (auto& item : menu.items) {
    if (!item.separator && item.command == command) return &item;
    if (MenuItem* inside = FindEntry(item, command)) return inside;
  }
  return nullptr;
}

}  // namespace

void EnableMenuItem(MenuItem& menu, std::uint32_t command, bool greyed) {
  if (MenuItem* entry = FindEntry(menu, command)) entry->greyed = greyed;
}

const MenuItem* FindMenuItem(const MenuItem& menu, std::uint32_t command) {
  // FindEntry writes nothing, and its result becomes const again on return.
  return FindEntry(const_cast<MenuItem&>(menu), command);
}

}  // namespace korvane::ui
