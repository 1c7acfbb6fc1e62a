// Template 121: the random selection dialog. The order is the focus order
// (mode, count, minutes, hours, album) and every spinner follows its buddy.
#include <array>

#include "resources/templates/templates.h"

namespace korvane::resources {
namespace {

using ui::Align;
using ui::ControlKind;
namespace style = ui::style;

constexpr auto kControls = std::to_array<ui::ControlTemplate>({
    {40202, ControlKind::ListBox, 0, 11, 120, 11, {}, Align::Left, style::Notify},
    {40203, ControlKind::UpDown, 4, 26, 6, 6},
    {1010, ControlKind::Edit, 73, 24, 45, 12, {}, Align::Left, style::Numbers},
    {1005, ControlKind::UpDown, 30, 26, 9, 10},
    {1041, ControlKind::Edit, 88, 24, 30, 12, {}, Align::Left, style::Numbers},
    {1039, ControlKind::UpDown, 98, 38, 11, 7},
    {1036, ControlKind::Edit, 52, 24, 33, 12, {}, Align::Right, style::Numbers},
    {1040, ControlKind::UpDown, 66, 36, 9, 8},
    {1042, ControlKind::Static, 81, 26, 10, 8, u":", Align::Centre},
    {40204, ControlKind::ListBox, 0, 0, 120, 9},
    {40205, ControlKind::UpDown, 2, 3, 6, 6},
});

}  // namespace

const ui::DialogTemplate kTemplate121{121, 120, 100, kControls};

}  // namespace korvane::resources
