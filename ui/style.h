// How a cell of text looks. Text stays data (characters plus style) until
// the renderer, so layouts are tested as strings.
#pragma once

#include <cstdint>

namespace korvane::ui {

enum class Colour : std::uint8_t { Default, Black, White, Grey, DarkRed, Red, Blue, Green };

struct Style {
  bool bold = false;
  bool reverse = false;  // the caret, the focused control, the chosen menu entry
  bool dim = false;      // greyed entries
  Colour foreground = Colour::Default;
  Colour background = Colour::Default;

  friend bool operator==(const Style&, const Style&) = default;
};

}  // namespace korvane::ui
