// An open pop-up menu of a soft-key bar, with its open sub-menus: moves the
// choice with the keys and says which command was chosen.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/surface.h"

namespace korvane::ui {

class PopupMenu {
 public:
  // `onOpen` runs for each pop-up (the first one and every sub-menu) just
  // before it shows, so that its entries can be greyed.
  PopupMenu(MenuItem& popup, bool fromRight, std::function<void(MenuItem&)> onOpen);

  enum class Outcome { Open, Closed, Chosen };
  // Handles a key press; with Chosen, `chosen` holds the command.
  Outcome OnKey(const KeyEvent& key, std::uint32_t& chosen);

  // Draws the open levels above the soft-key row.
  void Draw(Surface& surface) const;

  bool FromRight() const { return fromRight_; }

 private:
  struct Level {
    MenuItem* menu;
    int cursor;
  };
  void Open(MenuItem& popup);
  static int Step(const MenuItem& menu, int from, int direction);

  std::vector<Level> levels_;
  bool fromRight_;
  std::function<void(MenuItem&)> onOpen_;
};

}  // namespace korvane::ui
