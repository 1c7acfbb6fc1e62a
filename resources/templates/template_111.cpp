// Template 111: the album generation dialog. The source list with its
// spinner, the album title, the quick-calculation box, and the result area
// with its status line and the (hidden) list of the files added.
#include <array>

#include "resources/templates/templates.h"

namespace korvane::resources {
namespace {

using ui::Align;
using ui::ControlKind;
namespace style = ui::style;

constexpr auto kControls = std::to_array<ui::ControlTemplate>({
    {1014, ControlKind::Static, 0, 0, 120, 10},
    {40202, ControlKind::ListBox, 0, 10, 120, 10, {}, Align::Left, style::Notify},
    {40203, ControlKind::UpDown, 4, 2, 6, 6},
    {1015, ControlKind::Static, 0, 23, 120, 10},
    {1010, ControlKind::Edit, 0, 33, 120, 12, {}, Align::Left, style::Border},
    {1032, ControlKind::CheckBox, 0, 46, 120, 8, {}, Align::Left, style::Multiline},
    {1043, ControlKind::GroupBox, 0, 61, 120, 37},
    {1016, ControlKind::Static, 2, 73, 116, 8, {}, Align::Centre, style::SingleLine},
    {40204, ControlKind::ListBox, 1, 82, 116, 9, {}, Align::Left, style::Sorted | style::Hidden},
    {40205, ControlKind::UpDown, 110, 84, 6, 6, {}, Align::Left, style::Hidden},
});

}  // namespace

const ui::DialogTemplate kTemplate111{111, 120, 100, kControls};

}  // namespace korvane::resources
