// Template 174: the about box, taller than the screen.
#include <array>

#include "resources/templates/templates.h"

namespace korvane::resources {
namespace {

using ui::Align;
using ui::ControlKind;
namespace style = ui::style;

constexpr auto kControls = std::to_array<ui::ControlTemplate>({
    {-1, ControlKind::Picture, 0, 0, 8, 8},  // the program icon
    {1045, ControlKind::Static, 12, 0, 109, 8, u"KORVANE EXPLORER"},
    {1046, ControlKind::Static, 12, 8, 109, 8},
    {1012, ControlKind::Edit, 0, 24, 121, 104, {}, Align::Left, style::Multiline},
    {1048, ControlKind::Edit, 0, 136, 121, 40, {}, Align::Left, style::Multiline},
});

}  // namespace

const ui::DialogTemplate kTemplate174{174, 121, 178, kControls};

}  // namespace korvane::resources
