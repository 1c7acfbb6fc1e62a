// Dialog templates as data: controls by number with their places in dialog
// units. The data lives in resources/; the toolkit builds dialogs from it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvane::ui {

enum class ControlKind { Static, TreeView, Picture };

enum class Align { Left, Centre, Right };

struct ControlTemplate {
  int id;
  ControlKind kind;
  int x, y, width, height;  // dialog units
  std::u16string_view text = {};
  Align align = Align::Left;
};

struct DialogTemplate {
  int id;
  int width, height;  // dialog units
  std::span<const ControlTemplate> controls;
};

// Dialog units to character cells.
inline constexpr int UnitsToColumns(int x) { return x / 4; }
inline constexpr int UnitsToRows(int y) { return y / 8; }

}  // namespace korvane::ui
