// Template 121: the random selection dialog. The order is the focus order
// (mode, count, minutes, hours, album) and every spinner follows its buddy.
#include <array>

#include "resources/control_ids.h"
#include "resources/templates/templates.h"

namespace korvane::resources {
namespace {

using ui::Align;
using ui::ControlKind;
namespace style = ui::style;
namespace id = control::random_selection;

constexpr auto kControls = std::to_array<ui::ControlTemplate>({
    {id::kMode, ControlKind::ListBox, 0, 11, 120, 11, {}, Align::Left, style::Notify},
    {id::kModeSpinner, ControlKind::UpDown, 4, 26, 6, 6},
    {id::kCount, ControlKind::Edit, 73, 24, 45, 12, {}, Align::Left, style::Numbers},
    {id::kCountSpin, ControlKind::UpDown, 30, 26, 9, 10},
    {id::kMinutes, ControlKind::Edit, 88, 24, 30, 12, {}, Align::Left, style::Numbers},
    {id::kMinutesSpin, ControlKind::UpDown, 98, 38, 11, 7},
    {id::kHours, ControlKind::Edit, 52, 24, 33, 12, {}, Align::Right, style::Numbers},
    {id::kHoursSpin, ControlKind::UpDown, 66, 36, 9, 8},
    {id::kColon, ControlKind::Static, 81, 26, 10, 8, u":", Align::Centre},
    {id::kAlbums, ControlKind::ListBox, 0, 0, 120, 9},
    {id::kAlbumsSpinner, ControlKind::UpDown, 2, 3, 6, 6},
});

}  // namespace

const ui::DialogTemplate kTemplate121{121, 120, 100, kControls};

}  // namespace korvane::resources
