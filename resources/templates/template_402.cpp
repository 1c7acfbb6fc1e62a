// Template 402: the options dialog.
#include <array>

#include "resources/templates/templates.h"

namespace korvane::resources {
namespace {

using ui::Align;
using ui::ControlKind;
namespace style = ui::style;

constexpr auto kControls = std::to_array<ui::ControlTemplate>({
    {1051, ControlKind::Static, 0, 0, 120, 8},
    {40202, ControlKind::ListBox, 0, 11, 120, 9, {}, Align::Left, style::Notify},
    {40203, ControlKind::UpDown, 4, 2, 6, 6},
    {1053, ControlKind::CheckBox, 0, 23, 120, 8, {}, Align::Left, style::Multiline},
    {1054, ControlKind::CheckBox, 0, 32, 120, 32, {}, Align::Left, style::Multiline},
    {1055, ControlKind::Static, 0, 65, 120, 8},
    {40207, ControlKind::ListBox, 1, 76, 118, 10, {}, Align::Left, style::Notify},
    {40208, ControlKind::UpDown, 13, 66, 6, 6},
    {1052, ControlKind::CheckBox, 0, 92, 120, 8, {}, Align::Left, style::Hidden | style::Disabled},
    {1056, ControlKind::Static, 94, 92, 26, 8, {}, Align::Left, style::Hidden},
    // On Linux the media player is named in the settings file; this says where.
    {1057, ControlKind::Static, 0, 100, 120, 16, {}, Align::Left},
});

}  // namespace

const ui::DialogTemplate kTemplate402{402, 120, 116, kControls};

}  // namespace korvane::resources
