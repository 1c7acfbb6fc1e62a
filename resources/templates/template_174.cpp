// Template 174: the about box, taller than the screen.
#include <array>

#include "resources/control_ids.h"
#include "resources/templates/templates.h"

namespace korvane::resources {
namespace {

using ui::Align;
using ui::ControlKind;
namespace style = ui::style;
namespace id = control::about;

// Places the icon beside the name and version, with two multiline boxes below. The texts start at
// 12, clear of the icon's 8 units, and 12 + 109 reaches the full width of 121.
constexpr auto kControls = std::to_array<ui::ControlTemplate>({
    {id::kIcon, ControlKind::Picture, 0, 0, 8, 8},
    {id::kProgramName, ControlKind::Static, 12, 0, 109, 8, u"KORVANE EXPLORER"},
    {id::kVersion, ControlKind::Static, 12, 8, 109, 8},
    {id::kDescription, ControlKind::Edit, 0, 24, 121, 104, {}, Align::Left, style::Multiline},
    {id::kCredits, ControlKind::Edit, 0, 136, 121, 40, {}, Align::Left, style::Multiline},
});

}  // namespace

// The credits end at 136 + 40 = 176, leaving two units below them.
const ui::DialogTemplate kTemplate174{174, 121, 178, kControls};

}  // namespace korvane::resources
