// Dialog templates as data: controls by number with their places in dialog
// units. The data lives in resources/; the toolkit builds dialogs from it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvane::ui {

enum class ControlKind { Static, TreeView, Picture, ListBox, UpDown, Edit, CheckBox, GroupBox };

// Style bits of a control template.
namespace style {
inline constexpr std::uint32_t Hidden = 1;      // starts hidden
inline constexpr std::uint32_t Disabled = 2;    // starts disabled (takes no focus)
inline constexpr std::uint32_t Sorted = 4;      // a list box that keeps its entries sorted
inline constexpr std::uint32_t Notify = 8;      // a list box that reports selection changes
inline constexpr std::uint32_t Multiline = 16;  // a check box or edit box whose text wraps
inline constexpr std::uint32_t Border = 32;     // an edit box with a frame
inline constexpr std::uint32_t Numbers = 64;    // an edit box that takes digits only
// A static that stays on one row, cut at its edge, where other statics wrap
// onto the rows their text needs (a status line that changes as work goes on).
inline constexpr std::uint32_t SingleLine = 128;
}  // namespace style

enum class Align { Left, Centre, Right };

struct ControlTemplate {
  int id;
  ControlKind kind;
  int x, y, width, height;  // dialog units
  std::u16string_view text = {};
  Align align = Align::Left;
  std::uint32_t style = 0;
};

struct DialogTemplate {
  int id;
  int width, height;  // dialog units
  std::span<const ControlTemplate> controls;
};

// Dialog units to character rows (columns follow the screen's width).
inline constexpr int UnitsToRows(int y) { return y / 8; }

}  // namespace korvane::ui
