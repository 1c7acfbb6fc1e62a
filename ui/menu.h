// Menus as data: the soft-key bar's two buttons and the pop-ups they open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::ui {

struct MenuItem {
  std::uint32_t command = 0;  // 0 for a pop-up or a separator
  std::u16string text;
  bool separator = false;
  bool greyed = false;
  std::vector<MenuItem> items;  // the entries of a pop-up

  bool IsPopup() const { return !separator && command == 0; }

  static MenuItem Entry(std::uint32_t command, std::u16string_view text) {
    return {command, std::u16string(text), false, false, {}};
  }
  static MenuItem Separator() { return {0, {}, true, false, {}}; }
  static MenuItem Popup(std::u16string_view text, std::vector<MenuItem> items) {
    return {0, std::u16string(text), false, false, std::move(items)};
  }
};

// Greys or enables the entry `command` wherever it stands inside `menu`
// (pop-ups inside included); no effect when it is not there.
void EnableMenuItem(MenuItem& menu, std::uint32_t command, bool greyed);

// The entry `command` inside `menu`, or nullptr.
const MenuItem* FindMenuItem(const MenuItem& menu, std::uint32_t command);

// One button of the soft-key bar: a caption and either a pop-up of the
// bar's menu (its index among the menu's top-level items) or a command.
struct SoftKey {
  std::uint32_t command = 0;
  std::u16string caption;
  int popup = -1;
};

struct SoftKeyBar {
  SoftKey left;
  SoftKey right;
  MenuItem menu;  // top-level items are the pop-ups the buttons open
};

}  // namespace korvane::ui
