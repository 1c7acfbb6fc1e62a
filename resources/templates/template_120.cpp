// Template 120: the album name dialog.
#include <array>

#include "resources/control_ids.h"
#include "resources/templates/templates.h"

namespace korvane::resources {
namespace {

using ui::ControlKind;
namespace style = ui::style;
namespace id = control::album_name;

// Stacks a label and edit box for the name above a second pair for the file, which starts hidden.
// The empty braces leave a control's text blank so that alignment and style can follow.
constexpr auto kControls = std::to_array<ui::ControlTemplate>({
    {id::kNameLabel, ControlKind::Static, 2, 2, 90, 10},
    {id::kNameBox, ControlKind::Edit, 0, 13, 118, 12, {}, ui::Align::Left, style::Border},
    {id::kFileLabel, ControlKind::Static, 0, 26, 118, 10, {}, ui::Align::Left, style::Hidden},
    {id::kPathBox, ControlKind::Edit, 0, 35, 118, 12, {}, ui::Align::Left, style::Border | style::Hidden},
});

}  // namespace

// The extern declaration in templates.h gives this const object external linkage.
const ui::DialogTemplate kTemplate120{120, 120, 100, kControls};

}  // namespace korvane::resources
