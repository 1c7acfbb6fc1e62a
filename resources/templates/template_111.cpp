// Template 111: the album generation dialog. The source list with its
// spinner, the album title, the quick-calculation box, and the result area
// with its status line and the (hidden) list of the files added.
#include <array>

#include "resources/control_ids.h"
#include "resources/templates/templates.h"

namespace korvane::resources {
namespace {

using ui::Align;
using ui::ControlKind;
namespace style = ui::style;
namespace id = control::generation;

constexpr auto kControls = std::to_array<ui::ControlTemplate>({
    {id::kSourceLabel, ControlKind::Static, 0, 0, 120, 10},
    {id::kSources, ControlKind::ListBox, 0, 10, 120, 10, {}, Align::Left, style::Notify},
    {id::kSourcesSpinner, ControlKind::UpDown, 4, 2, 6, 6},
    {id::kTitleLabel, ControlKind::Static, 0, 23, 120, 10},
    {id::kTitle, ControlKind::Edit, 0, 33, 120, 12, {}, Align::Left, style::Border},
    {id::kQuick, ControlKind::CheckBox, 0, 46, 120, 8, {}, Align::Left, style::Multiline},
    {id::kResultGroup, ControlKind::GroupBox, 0, 61, 120, 37},
    {id::kStatus, ControlKind::Static, 2, 73, 116, 8, {}, Align::Centre, style::SingleLine},
    {id::kAdded, ControlKind::ListBox, 1, 82, 116, 9, {}, Align::Left, style::Sorted | style::Hidden},
    {id::kAddedSpinner, ControlKind::UpDown, 110, 84, 6, 6, {}, Align::Left, style::Hidden},
});

}  // namespace

const ui::DialogTemplate kTemplate111{111, 120, 100, kControls};

}  // namespace korvane::resources
