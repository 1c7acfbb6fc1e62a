// Presses that reach menu entries by the captions a user reads, so that a
// test does not depend on how many entries stand before the one it wants.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "text/unicode.h"
#include "ui/menu.h"
#include "ui/scripted_events.h"

namespace korvane::testing {

// The entry of `popup` captioned `caption` and the Downs that reach it from
// the first entry (separators are stepped over, greyed entries are not);
// nullptr when there is none.
inline const ui::MenuItem* EntryCaptioned(const ui::MenuItem& popup, std::u16string_view caption, int& downs) {
  downs = 0;
  for (const auto& item : popup.items) {
    if (item.separator) continue;
    if (item.text == caption) return &item;
    ++downs;
  }
  return nullptr;
}

// Chooses the entry of `bar`'s menu at the end of `path`: the soft key that
// opens the pop-up captioned `path[0]`, then each later caption reached with
// Down, Right into a pop-up on the way and Action on the last.
inline void ChooseMenuEntry(ui::ScriptedEvents& events, const ui::SoftKeyBar& bar,
                            std::initializer_list<std::u16string_view> path) {
  const auto opens = [&](const ui::SoftKey& key) {
    return key.popup >= 0 && static_cast<std::size_t>(key.popup) < bar.menu.items.size() &&
           bar.menu.items[static_cast<std::size_t>(key.popup)].text == *path.begin();
  };
  const bool left = opens(bar.left);
  if (!left && !opens(bar.right)) {
    ADD_FAILURE() << "no soft key opens " << text::U8(*path.begin());
    return;
  }
  const ui::MenuItem* popup = &bar.menu.items[static_cast<std::size_t>(left ? bar.left.popup : bar.right.popup)];
  events.Press(left ? ui::vk::SoftLeft : ui::vk::SoftRight);
  for (auto caption = path.begin() + 1; caption != path.end(); ++caption) {
    int downs = 0;
    const ui::MenuItem* entry = EntryCaptioned(*popup, *caption, downs);
    if (!entry) {
      ADD_FAILURE() << "no entry " << text::U8(*caption) << " in " << text::U8(popup->text);
      return;
    }
    for (int i = 0; i < downs; ++i) events.Press(ui::vk::Down);
    events.Press(caption + 1 == path.end() ? ui::vk::Action : ui::vk::Right);
    popup = entry;
  }
}

}  // namespace korvane::testing
