// Template 120: the album name dialog.
#include <array>

#include "resources/templates/templates.h"

namespace korvane::resources {
namespace {

using ui::ControlKind;
namespace style = ui::style;

constexpr auto kControls = std::to_array<ui::ControlTemplate>({
    {1019, ControlKind::Static, 2, 2, 90, 10},
    {1011, ControlKind::Edit, 0, 13, 118, 12, {}, ui::Align::Left, style::Border},
    {1020, ControlKind::Static, 0, 26, 118, 10, {}, ui::Align::Left, style::Hidden},
    {1010, ControlKind::Edit, 0, 35, 118, 12, {}, ui::Align::Left, style::Border | style::Hidden},
});

}  // namespace

const ui::DialogTemplate kTemplate120{120, 120, 100, kControls};

}  // namespace korvane::resources
